// placardo's command shell on a real terminal: the screen it leaves for the
// interpreter keeps its colours (a black screen under the title bar in
// yellow on blue) and the interpreter's prompt follows below the bar; told
// to end while the interpreter runs, placardo ends it and gives the
// terminal back.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>

#include "support/tmux_session.h"

namespace {

using e2e::PaneRows;
using e2e::TmuxSession;

TEST(PlacardoOnTerminal, CommandShellScreenKeepsItsColours) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const e2e::fs::path program = e2e::BuiltProgram("placardo");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;
  e2e::WorkFolder folder("command-shell");
  TmuxSession pane;
  ASSERT_TRUE(pane.start(e2e::ShellQuoted(program.string()),
                         {.folder = folder.path(), .environment = {"COMSPEC=/bin/sh", "PS1=SHELL> "}}));
  ASSERT_TRUE(pane.walk({{.shows = "Placardo! v2.2"},
                         {.keys = "Space", .shows = "Configure Menu, DOS Shell"},
                         {.keys = "Enter", .shows = "DOS Shell"},
                         {.keys = "Down Enter", .shows = "To return to Placardo enter EXIT"},
                         {.keys = "Enter", .shows = "SHELL>"}}));

  const PaneRows rows = pane.settledCells();
  const e2e::PaneCell* wayBack = e2e::CellOfText(rows, 1, "Type EXIT <Enter> to return to Placardo");
  ASSERT_NE(wayBack, nullptr) << pane.screenText();
  EXPECT_EQ(wayBack->look(), "11/4");
  const e2e::PaneCell* title = e2e::CellOfText(rows, 0, "[  Placardo!  ]");
  ASSERT_NE(title, nullptr) << pane.screenText();
  EXPECT_EQ(title->look(), "11/4");
  EXPECT_EQ(rows[0][0].look(), "11/4") << "the bar's frame";
  EXPECT_EQ(rows[2][79].look(), "11/4");
  // Below the bar the screen is black; the interpreter's prompt stands at
  // the start of row 5.
  for (std::size_t row : {3u, 10u, 24u}) {
    EXPECT_EQ(rows[row][40].background, 0) << "row " << row + 1 << "\n" << pane.screenText();
    EXPECT_EQ(rows[row][40].glyph, " ") << "row " << row + 1;
  }
  EXPECT_EQ(e2e::RowOfText(rows, "SHELL>"), 4) << pane.screenText();

  pane.text("exit");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("F1 = Help"));
  ASSERT_TRUE(pane.waitUntilGone("Type EXIT"));
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitForText("Quit? (Y/N/Esc)"));
  pane.text("y");
  EXPECT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
}

// placardo started from a job-control shell, as a login shell starts it,
// with a job-control shell (bash, which ignores SIGTERM) as its command
// shell, and told to end from outside (a shutdown, a cron job's kill):
// it ends with 128 + SIGTERM instead of being stopped for touching a
// terminal it had handed over, the command shell ends with it, the outer
// shell has its terminal again, and the modes the command shell had
// switched on are off.
TEST(PlacardoOnTerminal, ASignalInTheCommandShellEndsBothAndGivesTheTerminalBack) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (e2e::RunCommand("command -v bash >/dev/null").status != 0) GTEST_SKIP() << "bash is not installed";
  const e2e::fs::path program = e2e::BuiltProgram("placardo");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;
  e2e::WorkFolder folder("command-shell-signal");
  // The command shell's own prompt, from its start-up file in HOME.
  e2e::WriteBytes(folder.path() / ".bashrc", "PS1='INNER> '\n");
  TmuxSession pane;
  ASSERT_TRUE(
      pane.start("exec bash --norc --noprofile -i",
                 {.folder = folder.path(),
                  .environment = {"HOME=" + folder.path().string(), "PS1=OUTER> ", "COMSPEC=/bin/bash"}}));
  ASSERT_TRUE(pane.waitForText("OUTER>"));
  const e2e::fs::path pidFile = folder.path() / "placardo.pid";
  pane.text(e2e::CommandLeavingPid(program, pidFile) + "; echo ENDED-$?");
  ASSERT_TRUE(pane.walk({{.keys = "Enter", .shows = "Placardo! v2.2"},
                         {.keys = "Space", .shows = "Configure Menu, DOS Shell"},
                         {.keys = "Enter", .shows = "DOS Shell"},
                         {.keys = "Down Enter", .shows = "To return to Placardo enter EXIT"},
                         {.keys = "Enter", .shows = "INNER>"}}));
  // Mouse reports (as vim sets them) and the application keypad and cursor
  // keys, left on when the command shell is ended.
  pane.text("echo $$ > inner.pid; printf '\\033[?1000h\\033[?1006h\\033[?1h\\033='; echo MODES-$((2+3))");
  ASSERT_TRUE(pane.walk({{.keys = "Enter", .shows = "MODES-5"}}));
  const std::string modes =
      "display-message -p -t main '#{mouse_standard_flag}#{mouse_sgr_flag} "
      "#{keypad_flag}#{keypad_cursor_flag}'";
  ASSERT_EQ(pane.tmux(modes), "11 11\n");
  const int placardo = e2e::PidIn(pidFile);
  const int inner = e2e::PidIn(folder.path() / "inner.pid");
  ASSERT_GT(placardo, 0);
  ASSERT_GT(inner, 0);

  ASSERT_EQ(kill(placardo, SIGTERM), 0);
  ASSERT_TRUE(pane.waitForText("ENDED-"));
  EXPECT_NE(pane.screenText().find("ENDED-143"), std::string::npos)
      << "placardo was stopped or ended otherwise:\n"
      << pane.screenText() << e2e::RunCommand("ps -o pid,stat,cmd -p " + std::to_string(placardo)).output;
  auto gone = [](int pid) { return kill(pid, 0) != 0 && errno == ESRCH; };
  EXPECT_TRUE(e2e::Eventually([&] { return gone(placardo); })) << "placardo is still there";
  EXPECT_TRUE(e2e::Eventually([&] { return gone(inner); })) << "the command shell is still there";
  EXPECT_EQ(pane.tmux(modes), "00 00\n");
  EXPECT_FALSE(pane.alternateScreenOn());

  // The outer shell reads the keyboard again.
  pane.text("echo BACK-$((6*7))");
  ASSERT_TRUE(pane.walk({{.keys = "Enter", .shows = "BACK-42"}}));
  pane.text("exit 0");
  pane.keys("Enter");
  EXPECT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
}

}  // namespace
