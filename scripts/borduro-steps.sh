# The steps of designing a style in borduro, for the scripts that drive it
# in tmux (source scripts/tmux-driver.sh first, then this file).

# Colour picks by menu position. Foreground menu: 1 blue, 2 green, 3 cyan,
# 4 red, 5 magenta, 6 yellow (brown, brown blink, yellow, yellow blink),
# 7 white, 8 black. Shades: 1 normal, 2 bold, 3 blink (yellow and black have
# four). Background menu: 1 blue ... 6 brown, 7 white, 8 black.
pick() {
  local colour=$1 shade=$2 background=$3
  pane_wait "FG Colors"
  pane_item $((colour - 1))
  pane_wait "Normal"
  pane_item $((shade - 1))
  pane_wait "BG Colors"
  pane_item $((background - 1))
  pane_gone "BG Colors"
}

# The eight character numbers of one frame, then "N" to move on.
frame_characters() {
  local number
  pane_wait "TOP LEFT CORNER"
  for number in "$@"; do
    pane_type "$number"
    pane_keys Enter
  done
  pane_wait "Make Changes? (Y/N):"
  pane_keys Enter
}

# Colours element ITEM (1..8, 9 = text colour in frame 1's menu) of the menu
# titled TITLE.
colour_item() {
  local title=$1 item=$2
  shift 2
  pane_wait "$title"
  pane_item $((item - 1))
  pick "$@"
}

# Same colour for all eight elements of a frame.
colour_frame() {
  local title=$1 item
  shift
  for item in 1 2 3 4 5 6 7 8; do colour_item "$title" "$item" "$@"; done
}

start_style() {
  local frames=$1 name=$2
  pane_wait "Create Style"
  pane_keys Enter
  pane_wait "5 Frames"
  pane_item $((frames - 1))
  pane_wait "1. Style Name :"
  pane_keys C-End
  pane_type "$name"
  pane_keys Enter
}

save_style() {
  pane_wait "Save It"
  pane_item 1
  pane_wait "Create Style"
}

# TWIN up to its blackboard with every colour set, "Frame 2/2" open:
# a bright cyan double frame around a single frame with yellow corners and
# blue lines; bright white text.
design_twin_colours() {
  start_style 2 twin
  frame_characters 201 187 205 205 186 186 200 188
  frame_characters 218 191 196 196 179 179 192 217
  pane_wait "Style Display Blackboard - 2 Frames"
  colour_frame "Frame 1/2" 3 2 8
  colour_item "Frame 1/2" 9 7 2 8
  pane_wait "Frame 1/2"
  pane_item 9                                   # "Frame 2"
  local item
  for item in 1 2 7 8; do colour_item "Frame 2/2" "$item" 6 3 8; done
  for item in 3 4 5 6; do colour_item "Frame 2/2" "$item" 1 2 8; done
  pane_wait "Frame 2/2"
}
