// Every test of this program runs under the watchdog.
#include "test_watchdog.h"
