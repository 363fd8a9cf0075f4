#!/usr/bin/env bash
# Takes the screenshots of the README from the real programs: each screen is
# reached in a tmux pane by typing, captured with its colours, turned back
# into code page 437 by capture-to-ansi.pl and drawn with ansilove.
# Usage: scripts/screenshots.sh [BUILD-FOLDER] [OUTPUT-FOLDER]
# Needs tmux, perl and ansilove (Debian: apt-get install tmux ansilove).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
output=${2:-$root/docs/screens}
source "$root/scripts/tmux-driver.sh"
source "$root/scripts/borduro-steps.sh"
for tool in tmux perl ansilove; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
shots=$(mktemp -d)
cleanup() { pane_stop; rm -rf "$work" "$shots"; }
trap cleanup EXIT
mkdir -p "$output"
cp "$root/demo/prepare.sh" "$work/"
"$work/prepare.sh"
# A few bulletin texts for the file picker to list.
mkdir "$work/TEXTS"
for name in BULLETIN NEWS EVENTS FILES DOORS RULES; do
  cp "$work/BULLETIN.TXT" "$work/TEXTS/$name.TXT"
done

shot() {
  local name=$1
  sleep 0.3                                    # let the last frame reach the pane
  pane_capture -e -N | perl "$root/scripts/capture-to-ansi.pl" >"$shots/$name.ans"
  ansilove -q -c 80 -o "$output/$name.png" "$shots/$name.ans" >/dev/null
  echo "$output/$name.png"
}

pane_start "$work" "$build/placardo"
pane_wait "Placardo! v2.2"
shot placardo-title
pane_keys Space
pane_wait "Configure Menu"
shot placardo-main
pane_keys Enter
pane_wait "DOS Shell"
shot placardo-config-menu
pane_keys Escape
pane_keys Right Right Right Right
pane_wait "This will generate your display file."
pane_keys Enter
pane_wait "Path....:"
pane_type "texts"
pane_keys Enter
pane_keys Enter
pane_wait "news.txt"
shot placardo-file-picker
pane_keys Enter
pane_wait "Internal Styles"
pane_keys Enter
pane_wait "Display File Path"
shot placardo-paths
pane_keys Enter Enter Enter
pane_wait "Change your existing Banner?"
pane_keys Enter
pane_wait "Change your existing Footer?"
pane_keys Enter
pane_wait "Arrow       -79"
shot placardo-style-menu
pane_keys Escape
pane_stop

pane_start "$work" "$build/borduro"
pane_wait "Borduro! v1.0"
shot borduro-title
pane_keys Enter
design_twin_colours
shot borduro-blackboard
pane_keys F2
pane_wait "Press Esc to Return"
shot borduro-character-chart
pane_keys Escape
pane_stop
