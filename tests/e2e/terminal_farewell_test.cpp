// borduro ends without clearing the screen: its farewell line, in yellow on
// blue, stays in view on the row where the program started (the top row of
// this pane) and what the shell writes next follows on the row below,
// whether or not the terminal has an alternate screen.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct FarewellTerminal {
  const char* term;
  const char* locale;
  const char* look;  // of the farewell's cells: 14 on 1 as the terminal shows it
};

TEST(TerminalFarewell, StaysOnTheTopRowWithThePromptBelow) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const e2e::fs::path program = e2e::BuiltProgram("borduro");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;
  // xterm-256color has an alternate screen, linux and vt100 have none.
  for (const FarewellTerminal terminal :
       {FarewellTerminal{"xterm-256color", "C.UTF-8", "11/4"},
        FarewellTerminal{"linux", "C.UTF-8", "3/4 bold"}, FarewellTerminal{"vt100", "C", "-1/-1 bold"}}) {
    SCOPED_TRACE(std::string("TERM=") + terminal.term + " LC_ALL=" + terminal.locale);
    e2e::WorkFolder folder("farewell");
    e2e::TmuxSession pane;
    ASSERT_TRUE(pane.start(e2e::ShellQuoted(program.string()),
                           {.folder = folder.path(), .term = terminal.term, .locale = terminal.locale}));
    ASSERT_TRUE(pane.waitForText("Borduro! v1.0"));
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitForText("Exit"));
    pane.keys("Up");
    pane.keys("Enter");
    ASSERT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
    ASSERT_TRUE(pane.waitForText("EXITED:0"));
    const std::string screen = pane.screenText();
    const std::vector<std::string> rows = Lines(screen);
    ASSERT_GE(rows.size(), 2u) << screen;
    EXPECT_NE(rows[0].find("Thanks for using this"), std::string::npos) << screen;
    EXPECT_EQ(rows[1], "EXITED:0") << screen;
    const e2e::PaneRows cells = pane.cells();
    const e2e::PaneCell* first = e2e::CellOfText(cells, 0, "Thanks");
    ASSERT_NE(first, nullptr) << screen;
    const e2e::PaneCell* last = e2e::CellOfText(cells, 0, "Product!");
    ASSERT_NE(last, nullptr) << screen;
    EXPECT_EQ(first->look(), terminal.look);
    EXPECT_EQ(last->look(), terminal.look);
  }
}

// With an alternate screen the shell's earlier output comes back when the
// program ends, and the farewell follows it on the row where the program
// started.
TEST(TerminalFarewell, FollowsTheShellsOutputOnTheRowWhereTheProgramStarted) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const e2e::fs::path program = e2e::BuiltProgram("borduro");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;
  e2e::WorkFolder folder("farewell-below");
  e2e::TmuxSession pane;
  ASSERT_TRUE(
      pane.start("printf 'one\\ntwo\\n'; " + e2e::ShellQuoted(program.string()), {.folder = folder.path()}));
  ASSERT_TRUE(pane.waitForText("Borduro! v1.0"));
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("Exit"));
  pane.keys("Up");
  pane.keys("Enter");
  ASSERT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
  ASSERT_TRUE(pane.waitForText("EXITED:0"));
  const std::string screen = pane.screenText();
  const std::vector<std::string> rows = Lines(screen);
  ASSERT_GE(rows.size(), 4u) << screen;
  EXPECT_EQ(rows[0], "one") << screen;
  EXPECT_EQ(rows[1], "two") << screen;
  EXPECT_EQ(rows[2], "            Thanks for using this VixoStyle Border Works Product!") << screen;
  EXPECT_EQ(rows[3], "EXITED:0") << screen;
  const e2e::PaneRows cells = pane.cells();
  const e2e::PaneCell* farewell = e2e::CellOfText(cells, 2, "Thanks");
  ASSERT_NE(farewell, nullptr) << screen;
  EXPECT_EQ(farewell->look(), "11/4");
  EXPECT_EQ(cells[2][0].look(), "-1/-1") << "the row's start is in the terminal's own colours";
}

}  // namespace
