#pragma once
// A backend without a terminal: keys come from a script, presents are
// counted, time is a clock the test sets. A wait for a key after the script
// has run out throws ScriptExhausted, so a test never hangs.

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/process/clock.h"
#include "platform/terminal/backend.h"

class ScriptExhausted : public std::logic_error {
 public:
  ScriptExhausted() : std::logic_error("the key script ran out while the program waited for a key") {}
};

class HeadlessBackend : public Backend {
 public:
  void present(const Screen& screen) override;
  void presentFrame(const Screen& screen) override;
  KeyCode readKey(int timeoutMs) override;
  void suspend() override { ++suspends_; }
  void resume() override { ++resumes_; }
  void bell() override { ++bells_; }
  bool hasColours() const override { return colours_; }

  void addKey(const KeyCode& key) { script_.push_back(key); }
  // Each byte of text is one key.
  void addText(const std::string& text);
  std::size_t keysLeft() const { return script_.size(); }
  void setColours(bool colours) { colours_ = colours; }
  // Runs just before a wait for a key finds the script run out, while the
  // program still stands where it waits.
  void setScriptEndHook(std::function<void()> hook) { scriptEnd_ = std::move(hook); }

  int presents() const { return presents_; }
  int frames() const { return frames_; }
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }
  int bells() const { return bells_; }

 private:
  std::deque<KeyCode> script_;
  std::function<void()> scriptEnd_;
  bool colours_ = true;
  int presents_ = 0;
  int frames_ = 0;
  int suspends_ = 0;
  int resumes_ = 0;
  int bells_ = 0;
};

// A clock that moves only when told to, or when the program sleeps.
class ManualClock : public Clock {
 public:
  CalendarDate date() const override { return CalendarDate{year_, month_, day_}; }
  int month() const override { return month_; }
  long secondsSinceMidnight() const override;
  std::int64_t monotonicMilliseconds() const override { return milliseconds_; }
  void sleepMilliseconds(int milliseconds) override;

  void setMonth(int month) { month_ = month; }
  void setDate(const CalendarDate& date) {
    year_ = date.year;
    month_ = date.month;
    day_ = date.day;
  }
  void setSecondsSinceMidnight(long seconds);
  void advanceMilliseconds(std::int64_t milliseconds) { milliseconds_ += milliseconds; }
  std::int64_t sleptMilliseconds() const { return slept_; }

 private:
  int year_ = 1994;
  int month_ = 1;
  int day_ = 1;
  std::int64_t midnightOffset_ = 0;  // milliseconds since midnight at time 0
  std::int64_t milliseconds_ = 0;
  std::int64_t slept_ = 0;
};
