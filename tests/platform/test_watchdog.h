#pragma once
// A watchdog for test programs that drive terminals, child processes and
// tmux: should one test wait longer than its limit (a terminal that never
// answers, a child that never ends), the program is stopped with the test's
// name on stderr instead of hanging until an outer timeout kills it without
// a word. Sleeps on a condition variable; costs nothing while tests pass.
//
// Include it in exactly one source file of a test program: it registers
// itself with GoogleTest before main runs.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace test_watchdog {

// Seconds one test may take: BBS_TEST_WATCHDOG_SECONDS, else 90 (a busy
// machine makes the slowest terminal test take a few seconds).
inline int LimitSeconds() {
  const char* setting = std::getenv("BBS_TEST_WATCHDOG_SECONDS");
  const int seconds = setting ? std::atoi(setting) : 0;
  return seconds > 0 ? seconds : 90;
}

// The state shared with the watching thread. It is never destroyed, so the
// detached thread can outlive GoogleTest's listeners at exit.
struct Watch {
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<std::chrono::steady_clock::time_point> deadline;
  std::string test;
};

inline void WatchForever(Watch* watch, int limitSeconds) {
  std::unique_lock<std::mutex> lock(watch->mutex);
  for (;;) {
    if (!watch->deadline) {
      watch->changed.wait(lock);
      continue;
    }
    const auto deadline = *watch->deadline;
    if (watch->changed.wait_until(lock, deadline) == std::cv_status::timeout && watch->deadline == deadline) {
      std::fprintf(stderr, "\n%s took longer than %d seconds: stopped by the test watchdog\n", watch->test.c_str(),
                   limitSeconds);
      std::fflush(stderr);
      std::_Exit(124);
    }
  }
}

class Listener : public ::testing::EmptyTestEventListener {
 public:
  Listener(Watch* watch, int limitSeconds) : watch_(watch), limit_(limitSeconds) {}

  void OnTestStart(const ::testing::TestInfo& test) override {
    std::lock_guard<std::mutex> lock(watch_->mutex);
    watch_->test = std::string(test.test_suite_name()) + "." + test.name();
    watch_->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit_);
    watch_->changed.notify_all();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> lock(watch_->mutex);
    watch_->deadline.reset();
    watch_->changed.notify_all();
  }

 private:
  Watch* watch_;
  int limit_;
};

inline bool Install() {
  const int limit = LimitSeconds();
  Watch* watch = new Watch;  // deliberately never freed, see Watch
  std::thread(WatchForever, watch, limit).detach();
  ::testing::UnitTest::GetInstance()->listeners().Append(new Listener(watch, limit));
  return true;
}

inline const bool installed = Install();

}  // namespace test_watchdog
