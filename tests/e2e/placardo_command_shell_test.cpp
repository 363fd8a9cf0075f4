// placardo's command shell on a real terminal: the screen it leaves for the
// interpreter keeps its colours (a black screen under the title bar in
// yellow on blue) and the interpreter's prompt follows below the bar.

#include <gtest/gtest.h>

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

}  // namespace
