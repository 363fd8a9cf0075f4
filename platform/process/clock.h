#pragma once
// Time as the programs see it: the date, the seconds since midnight and a
// timed wait. Tests install a clock they can set.

#include <cstdint>

// A day of the calendar, as the clock's local time tells it.
struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual CalendarDate date() const = 0;
  virtual int month() const = 0;                  // 1-12
  virtual long secondsSinceMidnight() const = 0;  // 0-86399
  virtual std::int64_t monotonicMilliseconds() const = 0;
  // Waits, sleeping in the operating system; typed keys stay queued.
  virtual void sleepMilliseconds(int milliseconds) = 0;
};

// The real clock of the machine.
class SystemClock : public Clock {
 public:
  CalendarDate date() const override;
  int month() const override;
  long secondsSinceMidnight() const override;
  std::int64_t monotonicMilliseconds() const override;
  void sleepMilliseconds(int milliseconds) override;
};
