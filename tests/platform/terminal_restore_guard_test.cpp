#include "platform/terminal/terminal_restore_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(TerminalRestoreGuard, RunsStepsNewestFirstOnceEachEvenWhenOneThrows) {
  std::string order;
  {
    TerminalRestoreGuard guard;
    guard.add([&] { order += "modes "; });
    guard.add([&] { throw std::runtime_error("curses already gone"); });
    guard.add([&] { order += "screen "; });
    guard.restore();
    EXPECT_TRUE(guard.empty());
    guard.add([&] { order += "late "; });
  }
  EXPECT_EQ(order, "screen modes late ");
}

}  // namespace
