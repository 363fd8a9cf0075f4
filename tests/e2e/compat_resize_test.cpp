// A terminal made smaller than 80 x 25 while a menu is open, and back: the
// program shows a notice meanwhile and then the very screen it had, and the
// menu goes on working.

#include <gtest/gtest.h>

#include <string>

#include "compat_pane.h"

namespace {

using compat::CellOfText;
using compat::Pane;
using compat::RowOfText;

TEST(CompatResize, ShrinkingBelow80x25AndBackKeepsTheOpenMenu) {
  if (!compat::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = compat::Program("placardo");
  ASSERT_TRUE(compat::fs::exists(program)) << "BBS_BINARY_DIR names the build folder";
  compat::Folder folder("resize");
  Pane pane(folder.path(), "LC_ALL=C.UTF-8 TERM=xterm-256color", compat::Quoted(program));

  ASSERT_TRUE(pane.waitFor("Placardo! v2.2")) << pane.screen();
  pane.keys("Space");
  ASSERT_TRUE(pane.waitFor("Configure Menu, DOS Shell")) << pane.screen();
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("DOS Shell")) << pane.screen();
  const std::string before = pane.settled();

  for (const char* size : {"-x 60 -y 20", "-x 80 -y 24", "-x 79 -y 25"}) {
    pane.tmux(std::string("resize-window -t main ") + size);
    EXPECT_TRUE(pane.waitFor("Terminal too small")) << size << "\n" << pane.screen();
    EXPECT_EQ(pane.screen().find("DOS Shell"), std::string::npos) << size << "\n" << pane.screen();
  }
  pane.tmux("resize-window -t main -x 80 -y 25");
  ASSERT_TRUE(pane.waitUntilGone("Terminal too small")) << pane.screen();
  // The full repaint shows the very screen the terminal showed before.
  EXPECT_EQ(compat::Appearance(compat::ParseCapture(pane.settled())),
            compat::Appearance(compat::ParseCapture(before)))
      << pane.screen();

  // The menu still answers: the selection bar moves to "DOS Shell".
  compat::PaneRows rows = compat::ParseCapture(before);
  const std::string highlighted =
      CellOfText(rows, static_cast<std::size_t>(RowOfText(rows, "Configure Placardo")), "Configure Placardo")
          ->look();
  pane.keys("Down");
  for (int attempt = 0; attempt < 50; ++attempt) {
    rows = compat::ParseCapture(pane.settled());
    const int shellRow = RowOfText(rows, "DOS Shell");
    if (shellRow >= 0 &&
        CellOfText(rows, static_cast<std::size_t>(shellRow), "DOS Shell")->look() == highlighted)
      break;
  }
  const int shellRow = RowOfText(rows, "DOS Shell");
  ASSERT_GE(shellRow, 0) << pane.screen();
  EXPECT_EQ(CellOfText(rows, static_cast<std::size_t>(shellRow), "DOS Shell")->look(), highlighted);

  pane.keys("Escape");
  ASSERT_TRUE(pane.waitUntilGone("DOS Shell")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitFor("Quit? (Y/N/Esc)")) << pane.screen();
  pane.text("Y");
  EXPECT_TRUE(pane.waitFor("EXITED:0")) << pane.screen();
}

}  // namespace
