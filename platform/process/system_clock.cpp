#include <chrono>
#include <ctime>

#include "platform/process/clock.h"
#include "platform/process/termination.h"

namespace {

std::tm localNow() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts;
}

}  // namespace

CalendarDate SystemClock::date() const {
  const std::tm parts = localNow();
  return CalendarDate{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

int SystemClock::month() const { return localNow().tm_mon + 1; }

long SystemClock::secondsSinceMidnight() const {
  std::tm parts = localNow();
  return parts.tm_hour * 3600L + parts.tm_min * 60L + parts.tm_sec;
}

std::int64_t SystemClock::monotonicMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The one long wait of the programs (a message shown for some seconds) ends
// early when the program is told to end.
void SystemClock::sleepMilliseconds(int milliseconds) { SleepUnlessTerminated(milliseconds); }
