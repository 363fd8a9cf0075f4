#!/usr/bin/env bash
# Prepares demo/ for a first run of placardo: settings files whose display
# files go to demo/out/ and whose style list names the two sample styles.
# Files that exist are left alone, so changes made while trying the program
# are kept. The sample bulletin text BULLETIN.TXT is part of the repository;
# it is written here only where it is missing (a copy of this script used in
# a folder of its own), with the same lines.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p out

crlf() { printf '%s\r\n' "$@"; }

# One number line of PLCOLOR.SET: each number in print form (a blank or a
# minus sign, the digits, a blank), the second starting at column 15.
number_line() { printf '%-14s%s\r\n' " $1 " " $2 "; }

write_if_missing() {
  local name=$1
  shift
  if [[ ! -e $name ]]; then
    "$@" >"$name"
  fi
}

bulletin() {
  crlf "Welcome back, callers!" \
    "" \
    "The new message bases are open: Retro Computing, Ham Radio and" \
    "the Swap Shop. Please keep posts on topic and be kind to newcomers." \
    "" \
    "Door games: the weekly trade wars tournament starts Friday at 8 pm." \
    "The high scores go up on this bulletin every Monday." \
    "" \
    "The file area got two new CD-ROMs of shareware this month." \
    "Upload ratios are relaxed until the end of the month." \
    "" \
    "Thanks for calling, and see you on the board!" \
    "                                        -- your SysOp"
}

editor_command() {
  local editor=${EDITOR:-}
  if [[ -z $editor ]]; then
    if command -v nano >/dev/null 2>&1; then editor=nano; else editor=vi; fi
  fi
  crlf "$editor"
}

bbs_file() {
  crlf "The Demo Board BBS" "Demo SysOp" 'OUT\BULL.ANS' 'OUT\BULL.MON' 'OUT\BULL.TXT'
}

# The two sample styles of demo/ in slots 1 and 2, the other slots empty.
style_list() {
  local slot
  crlf '"TWIN"' '"GLOW"'
  for slot in $(seq 3 20); do crlf '"<NULL>"'; done
}

banner_file() {
  crlf "Hot Off The Keyboard!" "> Placardo <"
}

colour_file() {
  local esc=$'\e'
  crlf "${esc}[1;37;44m" "${esc}[1;33;41m" "${esc}[1;33;40m" "${esc}[1;33;45m" "${esc}[1;37;42m"
  number_line 15 1
  number_line 14 4
  number_line 14 0
  number_line 14 5
  number_line 15 2
}

write_if_missing BULLETIN.TXT bulletin
write_if_missing PLACARDO.CFG bbs_file
write_if_missing PLSTYLE.CFG style_list
write_if_missing PLEDITOR.CFG editor_command
write_if_missing PLACARDO.CFN banner_file
write_if_missing PLCOLOR.SET colour_file
