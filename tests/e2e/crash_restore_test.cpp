// placardo crashing on the terminal (a fault, an abort) still gives the
// terminal back: the line discipline it had, the cursor shown, the main
// screen instead of the alternate one. The crash is sent from outside as
// the signal a real fault would raise.

#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <string>

#include "support/tmux_session.h"

namespace {

class CrashRestore : public ::testing::TestWithParam<int> {};

TEST_P(CrashRestore, TheTerminalIsGivenBack) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const e2e::fs::path program = e2e::BuiltProgram("placardo");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;
  const int crash = GetParam();
  e2e::WorkFolder folder("placardo-crash");
  e2e::TmuxSession pane;
  // No core file: the crash is only sent, and writing one can take long.
  ASSERT_TRUE(pane.start("ulimit -c 0; " + e2e::CommandLeavingPid(program, "PID"), {.folder = folder.path()}));
  ASSERT_TRUE(pane.waitForText("Placardo! v2.2"));
  const int pid = e2e::PidIn(folder.path() / "PID");
  ASSERT_GT(pid, 0);
  // What the crash has to undo.
  EXPECT_TRUE(pane.alternateScreenOn());
  EXPECT_FALSE(pane.cursorVisible());

  ::kill(pid, crash);
  ASSERT_EQ(pane.waitForExit(), std::optional<int>(128 + crash)) << pane.screenText();
  EXPECT_FALSE(pane.terminalModesBefore().empty());
  EXPECT_EQ(pane.terminalModesAfter(), pane.terminalModesBefore()) << "the terminal modes were not restored";
  EXPECT_FALSE(pane.alternateScreenOn());
  EXPECT_TRUE(pane.cursorVisible());
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashRestore, ::testing::Values(SIGSEGV, SIGABRT),
                         [](const ::testing::TestParamInfo<int>& signal) {
                           return std::string(signal.param == SIGSEGV ? "Segfault" : "Abort");
                         });

}  // namespace
