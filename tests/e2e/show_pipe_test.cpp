// `placardo show` piped into a pager on a real terminal: the display's
// glyphs and colours arrive where a caller's terminal would put them.

#include <gtest/gtest.h>

#include <string>

#include "support/tmux_session.h"

TEST(ShowOnTerminal, ADisplayPipedIntoLessShowsItsGlyphsInTheirColours) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (std::system("command -v less >/dev/null 2>&1") != 0) GTEST_SKIP() << "less is not installed";
  const e2e::fs::path program = e2e::BuiltProgram("placardo");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;
  e2e::WorkFolder folder("show-pipe");
  e2e::WriteBytes(folder.path() / "BULL.ANS",
                  "\x1b[2J\r\n\x1b[1;33;44m\xC9\xCD\xBB \x01\x03 News\x1b[0;30;40m\r\n"
                  "\x1b[0;32;40m\xB0\xB1\xB2\xDB\x1b[0;30;40m\r\n");

  e2e::TmuxSession pane;
  ASSERT_TRUE(
      pane.start(e2e::ShellQuoted(program.string()) + " show BULL.ANS | less -R", {.folder = folder.path()}));
  ASSERT_TRUE(pane.waitForText("╔═╗ ☺♥ News"));
  const e2e::PaneRows rows = pane.settledCells();
  const int row = e2e::RowOfText(rows, "╔═╗ ☺♥ News");
  ASSERT_GE(row, 0);
  const e2e::PaneCell* corner = e2e::CellOfText(rows, static_cast<std::size_t>(row), "╔");
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->look(), "3/4 bold") << "yellow (bold brown) on blue";
  const e2e::PaneCell* shade = e2e::CellOfText(rows, static_cast<std::size_t>(row + 1), "░▒▓█");
  ASSERT_NE(shade, nullptr);
  EXPECT_EQ(shade->look(), "2/0");
  // Nothing of the clear-screen line shows as text.
  EXPECT_EQ(pane.screenText().find("[2J"), std::string::npos) << pane.screenText();
  EXPECT_EQ(pane.screenText().find("[H"), std::string::npos) << pane.screenText();
  pane.keys("q");
  EXPECT_TRUE(pane.waitForExit().has_value());
}
