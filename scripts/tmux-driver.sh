# Helpers for the scripts that drive placardo and borduro in a tmux pane of
# their own (an 80 x 25 window on a private tmux server), the way an
# operator would at the keyboard. Source this file; it defines:
#   pane_start DIR COMMAND   start COMMAND in DIR in a fresh pane
#   pane_keys KEY...         tmux key names (Enter, Down, Escape, F1 ...)
#   pane_type TEXT           literal text
#   pane_wait TEXT           wait until the pane shows TEXT (fails after 15 s)
#   pane_gone TEXT           wait until TEXT has left the pane
#   pane_capture [-e]        the pane's text (with colours for -e)
#   pane_stop                end the tmux server (callers do so on exit)
# The environment of the programs: TERM, LC_ALL as set by the caller, or
# xterm-256color and C.UTF-8.

PANE_SERVER="bbs-scripts-$$"
PANE_TARGET="main"

pane_tmux() { tmux -L "$PANE_SERVER" -f /dev/null "$@"; }

pane_start() {
  local dir=$1 command=$2
  pane_tmux kill-server 2>/dev/null || true
  LC_ALL=${LC_ALL:-C.UTF-8} pane_tmux new-session -d -x 80 -y 25 -s "$PANE_TARGET" -c "$dir" \
    "TERM=${PANE_TERM:-xterm-256color} LC_ALL=${LC_ALL:-C.UTF-8} $command; echo EXITED:\$?; sleep 600"
}

pane_stop() { pane_tmux kill-server 2>/dev/null || true; }

pane_keys() { pane_tmux send-keys -t "$PANE_TARGET" "$@"; sleep 0.05; }

pane_type() { pane_tmux send-keys -t "$PANE_TARGET" -l "$1"; sleep 0.05; }

pane_capture() { pane_tmux capture-pane -p "$@" -t "$PANE_TARGET"; }

pane_wait() {
  local attempt
  for attempt in $(seq 1 300); do
    if pane_capture | grep -qF -- "$1"; then return 0; fi
    sleep 0.05
  done
  echo "gave up waiting for: $1" >&2
  pane_capture >&2
  return 1
}

pane_gone() {
  local attempt
  for attempt in $(seq 1 300); do
    if ! pane_capture | grep -qF -- "$1"; then return 0; fi
    sleep 0.05
  done
  echo "still showing: $1" >&2
  pane_capture >&2
  return 1
}

# Presses Down COUNT times, then Enter: item COUNT+1 of the open menu.
pane_item() {
  local count=$1 i
  for ((i = 0; i < count; i++)); do pane_keys Down; done
  pane_keys Enter
}
