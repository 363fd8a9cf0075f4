#!/usr/bin/env bash
# Renders every frame style as a picture: for each of the fourteen internal
# styles, and for the two sample external styles of demo/, the real placardo
# is driven in tmux through one Generate command on the demo bulletin, and
# the ANSI display file it writes is turned into a PNG with ansilove.
# Usage: scripts/render-styles.sh [BUILD-FOLDER] [OUTPUT-FOLDER]
# Needs tmux and ansilove (Debian: apt-get install tmux ansilove).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
output=${2:-$root/docs/styles}
source "$root/scripts/tmux-driver.sh"
for tool in tmux ansilove; do
  command -v "$tool" >/dev/null || { echo "render-styles: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() { pane_stop; rm -rf "$work"; }
trap cleanup EXIT
mkdir -p "$output"

# A demo folder of our own: the sample settings, bulletin and style files.
cp "$root/demo/prepare.sh" "$root"/demo/*.STY "$work/"
{
  printf '"%s"\r\n' TWIN GLOW
  for _ in $(seq 3 20); do printf '"<NULL>"\r\n'; done
} >"$work/PLSTYLE.CFG"
"$work/prepare.sh"

# From the main menu to the "[ STYLE ]" menu of Generate, with the demo
# bulletin chosen and the first item of that menu highlighted.
open_generate() {
  pane_start "$work" "$build/placardo"
  pane_wait "Placardo! v2.2"
  pane_keys Space
  pane_wait "Configure Menu"
  pane_keys Right Right Right Right
  pane_wait "This will generate your display file."
  pane_keys Enter
  pane_wait "Path....:"
  pane_type "."
  pane_keys Enter
  pane_type "BULLETIN.TXT"
  pane_keys Enter
  pane_wait "Files"
  pane_keys Enter
  pane_wait "Internal Styles"
}

# Keeps banner and footer as they are.
answer_banner_and_footer() {
  pane_wait "Change your existing Banner?"
  pane_keys Enter
  pane_wait "Change your existing Footer?"
  pane_keys Enter
}

quit_placardo() {
  pane_wait "This will generate your display file."
  pane_keys Escape
  pane_wait "Quit?"
  pane_type "Y"
  pane_wait "EXITED:0"
  pane_stop
}

picture() {
  local name=$1
  ansilove -q -c 80 -o "$output/$name.png" "$work/out/BULL.ANS" >/dev/null
  echo "$output/$name.png"
}

names=(block comp-paper shadow double single thick thick-thin dual-frame herald roman catstyle
       triple jagged arrow)
for index in "${!names[@]}"; do
  rm -f "$work"/out/*
  open_generate
  pane_keys Enter                              # "Internal Styles"
  pane_wait "Display File Path"
  pane_keys Enter Enter Enter                  # the three paths as configured
  answer_banner_and_footer
  pane_wait "Arrow       -79"
  pane_item "$index"
  pane_wait "Overwrite Old Display"
  pane_keys Enter
  pane_wait "TITLE FRAME"
  # The six title frames in turn, so that the pictures show all of them.
  pane_item $((index % 6))
  quit_placardo
  picture "$(printf '%02d-%s' $((index + 1)) "${names[index]}")"
done

for index in 0 1; do
  rm -f "$work"/out/*
  open_generate
  pane_item 1                                  # "External Styles"
  pane_wait "Bulletin Path"
  pane_keys Enter
  answer_banner_and_footer
  pane_wait "GLOW"
  pane_item "$index"
  pane_wait "Overwrite Old Bulletin"
  pane_keys Enter
  pane_wait "TITLE FRAME"
  pane_item 2                                  # "Double Box"
  quit_placardo
  picture "external-$([[ $index == 0 ]] && echo twin || echo glow)"
done
