#include <chrono>
#include <ctime>
#include <thread>

#include "platform/clock.h"

namespace {

std::tm localNow() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts;
}

}  // namespace

int SystemClock::month() const { return localNow().tm_mon + 1; }

long SystemClock::secondsSinceMidnight() const {
  std::tm parts = localNow();
  return parts.tm_hour * 3600L + parts.tm_min * 60L + parts.tm_sec;
}

std::int64_t SystemClock::monotonicMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepMilliseconds(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
