// The end-to-end driver itself: a test that passes through it must be able
// to trust the exit status, the environment and the failure messages.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/tmux_session.h"

namespace {

using namespace std::chrono_literals;

TEST(CompatTmuxSession, ReportsStatusEnvironmentAndWhatThePaneShows) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  e2e::WorkFolder folder("driver");
  e2e::TmuxSession pane;
  ASSERT_TRUE(pane.start("printf '%s|%s|%s|%s\\n' \"$FOO\" \"$LC_ALL\" \"$TERM\" \"$(pwd)\"; exit 3",
                         {.folder = folder.path(), .term = "vt100", .environment = {"FOO=a b'c"}}));
  // An `exit` in the command ends only the command: its status is kept.
  EXPECT_EQ(pane.waitForExit(), std::optional<int>(3)) << pane.screenText();
  const std::string shown = "a b'c|C.UTF-8|vt100|" + folder.path().string();
  EXPECT_TRUE(pane.waitForText(shown));
  EXPECT_TRUE(pane.waitForText("EXITED:3"));
  EXPECT_FALSE(pane.terminalModesBefore().empty());

  const ::testing::AssertionResult missing = pane.waitForText("not on the pane", 200ms);
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("\"not on the pane\""), std::string::npos)
      << missing.message();
  EXPECT_NE(std::string(missing.message()).find(shown), std::string::npos) << missing.message();
  EXPECT_FALSE(pane.waitUntilGone("EXITED:3", 200ms));

  // A walk stops at the first step that does not show, and names it.
  const ::testing::AssertionResult walked = pane.walk(
      {{.shows = "EXITED:3"}, {.keys = "Escape", .shows = "not on the pane"}, {.shows = "EXITED:3"}}, 200ms);
  EXPECT_FALSE(walked);
  EXPECT_NE(std::string(walked.message()).find("step 2 of 3 (typed \"\", pressed \"Escape\")"),
            std::string::npos)
      << walked.message();
  EXPECT_NE(std::string(walked.message()).find(shown), std::string::npos) << walked.message();
}

TEST(CompatTmuxSession, AProgramStillRunningHasNoStatusCtrlCEndsItAndAMissingFolderIsRefused) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  e2e::WorkFolder folder("driver");
  e2e::TmuxSession running;
  ASSERT_TRUE(running.start("echo READY; sleep 30", {.folder = folder.path()}));
  ASSERT_TRUE(running.waitForText("READY"));
  EXPECT_EQ(running.waitForExit(200ms), std::nullopt);
  running.keys("C-c");
  EXPECT_EQ(running.waitForExit(), std::optional<int>(130)) << running.screenText();
  EXPECT_EQ(running.terminalModesAfter(), running.terminalModesBefore());

  e2e::TmuxSession nowhere;
  EXPECT_FALSE(nowhere.start("true", {.folder = folder.path() / "missing"}));
}

// The pane is settled when the program waits for a key with nothing more
// to draw: not while it pauses between two pieces of output, and not before
// it has read the keys sent to it. One that never stops fails the test.
TEST(CompatTmuxSession, SettledCellsWaitUntilTheProgramWaitsForAKey) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  e2e::WorkFolder folder("driver");
  e2e::TmuxSession pane;
  ASSERT_TRUE(
      pane.start("printf 'first '; sleep 0.3; printf 'second\\n'; read line; sleep 0.3; "
                 "printf 'got %s\\n' \"$line\"; read more",
                 {.folder = folder.path()}));
  auto firstRow = [](const e2e::PaneRows& rows) {
    std::string text;
    for (const e2e::PaneCell& cell : rows.at(0)) text += cell.glyph;
    return text.substr(0, text.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(firstRow(pane.settledCells()), "first second");
  pane.text("abc");
  pane.keys("Enter");
  const e2e::PaneRows rows = pane.settledCells();
  EXPECT_EQ(e2e::RowOfText(rows, "got abc"), 2) << pane.screenText();

  e2e::TmuxSession busy;
  ASSERT_TRUE(busy.start("while :; do :; done", {.folder = folder.path()}));
  EXPECT_NONFATAL_FAILURE(busy.settledCells(300ms), "the pane did not settle within 300 ms");
}

}  // namespace
