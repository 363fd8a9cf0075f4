#pragma once
// Time as the programs see it: the date, the seconds since midnight and a
// timed wait. Tests install a clock they can set.

#include <cstdint>

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int month() const = 0;                  // 1-12
  virtual long secondsSinceMidnight() const = 0;  // 0-86399
  virtual std::int64_t monotonicMilliseconds() const = 0;
  // Waits, sleeping in the operating system; typed keys stay queued.
  virtual void sleepMilliseconds(int milliseconds) = 0;
};

// The real clock of the machine.
class SystemClock : public Clock {
 public:
  int month() const override;
  long secondsSinceMidnight() const override;
  std::int64_t monotonicMilliseconds() const override;
  void sleepMilliseconds(int milliseconds) override;
};
