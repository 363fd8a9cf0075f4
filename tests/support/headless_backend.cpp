#include "support/headless_backend.h"

void HeadlessBackend::present(const Screen&) { ++presents_; }

void HeadlessBackend::presentFrame(const Screen&) { ++frames_; }

KeyCode HeadlessBackend::readKey(int timeoutMs) {
  if (script_.empty()) {
    if (timeoutMs < 0) {
      if (scriptEnd_) scriptEnd_();
      throw ScriptExhausted();
    }
    return KeyCode();
  }
  KeyCode key = script_.front();
  script_.pop_front();
  return key;
}

void HeadlessBackend::addText(const std::string& text) {
  for (char byte : text) script_.push_back(KeyCode(1, byte));
}

long ManualClock::secondsSinceMidnight() const {
  return static_cast<long>(((midnightOffset_ + milliseconds_) / 1000) % 86400);
}

void ManualClock::setSecondsSinceMidnight(long seconds) {
  midnightOffset_ = static_cast<std::int64_t>(seconds) * 1000 - milliseconds_;
}

void ManualClock::sleepMilliseconds(int milliseconds) {
  milliseconds_ += milliseconds;
  slept_ += milliseconds;
}
