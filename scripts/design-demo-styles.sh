#!/usr/bin/env bash
# Designs the two sample frame styles of demo/ with the real borduro, driven
# in tmux as an operator would type them, and copies the saved TWIN.STY and
# GLOW.STY into demo/. Usage: scripts/design-demo-styles.sh [BUILD-FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
source "$root/scripts/tmux-driver.sh"
source "$root/scripts/borduro-steps.sh"

work=$(mktemp -d)
cleanup() { pane_stop; rm -rf "$work"; }
trap cleanup EXIT

pane_start "$work" "$build/borduro"
pane_wait "Borduro! v1.0"
pane_keys Enter

design_twin_colours
pane_item 9                                   # "End"
save_style

# GLOW: three frames from dark red shade through red shade to a bright
# yellow single frame; yellow text.
start_style 3 glow
frame_characters 176 176 176 176 176 176 176 176
frame_characters 177 177 177 177 177 177 177 177
frame_characters 218 191 196 196 179 179 192 217
pane_wait "Style Display Blackboard - 3 Frames"
colour_frame "Frame 1/3" 4 1 8
colour_item "Frame 1/3" 9 6 3 8
pane_wait "Frame 1/3"
pane_item 9                                   # "Frame 2"
colour_frame "Frame 2/3" 4 2 8
pane_wait "Frame 2/3"
pane_item 9                                   # "Frame 3"
colour_frame "Frame 3/3" 6 3 8
pane_wait "Frame 3/3"
pane_item 10                                  # "End"
save_style

pane_item 2                                   # "Exit"
pane_wait "EXITED:0"

for style in TWIN GLOW; do
  cp "$work/$style.STY" "$root/demo/$style.STY"
  echo "demo/$style.STY"
done
