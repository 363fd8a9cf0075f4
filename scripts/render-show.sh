#!/usr/bin/env bash
# The example web page and picture of the README, made the way a SysOp
# makes them: a Herald display of the demo bulletin written by `placardo
# generate`, then `placardo show --html` and `placardo show --png`; the page
# is also photographed in headless Chromium for the README to show.
# Usage: scripts/render-show.sh [BUILD-FOLDER] [OUTPUT-FOLDER]
# Needs chromium and a placardo built with libansilove (Debian: apt-get
# install chromium libansilove-dev).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
output=${2:-$root/docs/show}
mkdir -p "$output"
output=$(cd "$output" && pwd)
command -v chromium >/dev/null || { echo "render-show: chromium is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$root/demo/prepare.sh" "$work/"
"$work/prepare.sh"
cd "$work"
"$build/placardo" generate --style herald --title double --ansi BULL.ANS --mono BULL.MON --text BULL.TXT \
  BULLETIN.TXT
"$build/placardo" show --html BULL.ANS >"$output/herald.html"
"$build/placardo" show --png "$output/herald.png" BULL.ANS
sandbox=()
[[ $(id -u) -ne 0 ]] || sandbox=(--no-sandbox)
chromium --headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update \
  --disable-sync --hide-scrollbars --force-device-scale-factor=1 --user-data-dir="$work/profile" \
  "${sandbox[@]}" --window-size=780,480 --screenshot="$output/herald-page.png" \
  "file://$output/herald.html" >/dev/null 2>&1
echo "render-show: $output/herald.html, herald.png, herald-page.png"
