// Every end-to-end test runs under the watchdog: a tmux pane or a program
// that stops answering ends the run with the test's name.
#include "../platform/test_watchdog.h"
