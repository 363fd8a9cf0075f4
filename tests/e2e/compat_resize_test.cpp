// A terminal made smaller than 80 x 25 while a menu is open, and back: the
// program shows a notice meanwhile and then the very screen it had, and the
// menu goes on working.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/tmux_session.h"

namespace {

using e2e::CellOfText;
using e2e::PaneRows;
using e2e::RowOfText;

// How the first cell of `text` on the pane looks; empty when not shown.
std::string LookOf(const PaneRows& rows, const std::string& text) {
  const int row = RowOfText(rows, text);
  return row < 0 ? std::string() : CellOfText(rows, static_cast<std::size_t>(row), text)->look();
}

TEST(CompatResize, ShrinkingBelow80x25AndBackKeepsTheOpenMenu) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const e2e::fs::path program = e2e::BuiltProgram("placardo");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder";
  e2e::WorkFolder folder("resize");
  e2e::TmuxSession pane;
  ASSERT_TRUE(pane.start(e2e::ShellQuoted(program.string()), {.folder = folder.path()}));

  ASSERT_TRUE(pane.waitForText("Placardo! v2.2"));
  pane.keys("Space");
  ASSERT_TRUE(pane.waitForText("Configure Menu, DOS Shell"));
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("DOS Shell"));
  const PaneRows before = pane.settledCells();

  struct Size {
    int columns, rows;
  };
  for (const Size size : {Size{60, 20}, Size{80, 24}, Size{79, 25}}) {
    pane.resize(size.columns, size.rows);
    const std::string named = std::to_string(size.columns) + " x " + std::to_string(size.rows);
    EXPECT_TRUE(pane.waitForText("Terminal too small")) << named;
    EXPECT_EQ(pane.screenText().find("DOS Shell"), std::string::npos) << named << "\n" << pane.screenText();
  }
  pane.resize(80, 25);
  ASSERT_TRUE(pane.waitUntilGone("Terminal too small"));
  // The full repaint shows the very screen the terminal showed before.
  EXPECT_EQ(e2e::Appearance(pane.settledCells()), e2e::Appearance(before)) << pane.screenText();

  // The menu still answers: the selection bar moves to "DOS Shell".
  const std::string highlighted = LookOf(before, "Configure Placardo");
  ASSERT_FALSE(highlighted.empty()) << pane.screenText();
  pane.keys("Down");
  EXPECT_TRUE(pane.waitForCells([&](const PaneRows& rows) { return LookOf(rows, "DOS Shell") == highlighted; },
                                 "the selection bar on \"DOS Shell\""));

  pane.keys("Escape");
  ASSERT_TRUE(pane.waitUntilGone("DOS Shell"));
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitForText("Quit? (Y/N/Esc)"));
  pane.text("Y");
  EXPECT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
}

}  // namespace
