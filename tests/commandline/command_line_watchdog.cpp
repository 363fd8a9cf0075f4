// Every command-line test runs under the watchdog: a generation that waits
// for ever (on a pipe, a lock, a child) ends the run with the test's name.
#include "../platform/test_watchdog.h"
