// The keys the README gives, each pressed once on the real programs in a
// tmux pane with the effect the README promises. Where each one is covered:
//
// - any key leaves the title: every placardo walk (Space);
// - F1 help, three pages, Esc for the next: PlacardoKeys below;
// - main bar: Left / Right and 4 / 6 choose, Enter starts, Esc asks
//   "Quit? (Y/N/Esc)": PlacardoKeys below (Esc and y also in
//   placardo_first_run_test);
// - menus: Up / Down choose, Enter takes, Esc leaves: PlacardoKeys below; a
//   menu that needs an answer comes back after Esc: borduro_design_test;
// - entry fields: Home, End, Left, Right, Del, Backspace, Ins with INS / OVR,
//   Ctrl-End, Enter, Esc (an empty answer): PlacardoKeys below;
// - Ctrl-End erases the default before typing: generate_single_test;
// - file list: Up / Down, Home / End, PgUp / PgDn, Enter takes the file:
//   FileListKeys below; Esc leaves: compat_terminal_types_test;
// - Generate with Enter alone for the mask lists all files:
//   generate_single_test;
// - borduro: F2 the character chart: borduro_design_test;
// - Yes/No: only Y or y means yes: placardo_first_run_test, PlacardoKeys;
// - Alt with a letter is refused in a field and ignored in a menu (no key
//   of the README, but the one a terminal sends most easily by mistake):
//   FileListKeys below.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/tmux_session.h"

namespace {

namespace fs = e2e::fs;
using e2e::PaneRows;
using e2e::ReadBytes;
using e2e::TmuxSession;

// The first lines of a settings file without their CR LF.
std::string LineOf(const std::string& bytes, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = bytes.find("\r\n", start);
    if (start == std::string::npos) return "<missing>";
    start += 2;
  }
  const std::size_t end = bytes.find("\r\n", start);
  return end == std::string::npos ? "<missing>" : bytes.substr(start, end - start);
}

::testing::AssertionResult Started(TmuxSession& pane, const fs::path& folder) {
  const fs::path program = e2e::BuiltProgram("placardo");
  if (!fs::exists(program)) return ::testing::AssertionFailure() << "no program at " << program;
  return pane.start(e2e::ShellQuoted(program.string()), {.folder = folder});
}

TEST(PlacardoKeys, HelpBarMenusAndEntryFields) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  e2e::WorkFolder folder("readme-keys");
  TmuxSession pane;
  ASSERT_TRUE(Started(pane, folder.path()));
  ASSERT_TRUE(pane.walk({
      {.shows = "Placardo! v2.2"},
      {.keys = "Space", .shows = "Configure Menu, DOS Shell, Directory options."},
      // F1: three pages, Esc for the next; the bar is back after the last.
      {.keys = "F1", .shows = ">>> Main Menu Options <<<"},
      {.keys = "Escape", .shows = ">>> HELP WINDOW - Page 2 <<<"},
      {.keys = "Escape", .shows = ">>> HELP WINDOW - Page 3 <<<"},
  }));
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitUntilGone("HELP WINDOW"));
  ASSERT_TRUE(pane.walk({
      // The bar: Right and Left, 6 and 4.
      {.keys = "Right", .shows = "Use this option to select the colors for your display file."},
      {.keys = "Left", .shows = "Configure Menu, DOS Shell, Directory options."},
      {.typed = "6", .shows = "Use this option to select the colors for your display file."},
      {.typed = "4", .shows = "Configure Menu, DOS Shell, Directory options."},
      // Enter starts Config; Down and Up move in its menu, Enter takes.
      {.keys = "Enter", .shows = "Configure Placardo"},
      {.keys = "Down Up Enter", .shows = "Main Configuration"},
  }));
  // Esc leaves the menu: the bar is back.
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitUntilGone("Main Configuration"));
  ASSERT_TRUE(pane.walk({{.keys = "Enter", .shows = "Configure Placardo"},
                         {.keys = "Enter", .shows = "Main Configuration"},
                         {.keys = "Enter", .shows = "BBS Name: "}}));
  EXPECT_EQ(e2e::RowOfText(pane.cells(), "OVR"), 24) << pane.screenText();

  // The BBS name: Ctrl-End erases it; ABCD; Home, Del (BCD); End, Backspace
  // (BC); Left onto C, Ins, x (BxC); Right past the end; Enter.
  pane.keys("C-End");
  pane.text("ABCD");
  pane.keys("Home DC End BSpace Left IC");
  ASSERT_TRUE(pane.waitForText("INS"));
  pane.text("x");
  pane.keys("Right Enter");
  // The SysOp: Esc gives an empty answer. The paths keep their defaults.
  ASSERT_TRUE(pane.waitForText("SysOp...: "));
  pane.keys("Escape");
  pane.keys("Enter Enter Enter");
  ASSERT_TRUE(pane.waitForText("Accept These? [Y/N]: "));
  EXPECT_TRUE(pane.waitForText("BBS Name.......: BxC "));
  // Insert mode refuses a letter over the full-length default "Y"; Enter
  // takes it as it stands.
  pane.text("n");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitUntilGone("Accept These?"));
  EXPECT_TRUE(e2e::Eventually([&] { return LineOf(ReadBytes(folder.path() / "PLACARDO.CFG"), 0) == "BxC"; }))
      << ReadBytes(folder.path() / "PLACARDO.CFG");
  EXPECT_EQ(LineOf(ReadBytes(folder.path() / "PLACARDO.CFG"), 1), "");

  pane.keys("Escape");
  ASSERT_TRUE(pane.waitForText("Quit? (Y/N/Esc)"));
  pane.text("y");
  EXPECT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
}

// The row (0-based) of the file list whose name is highlighted, or -1: the
// names stand in column 8, rows 6 to 18.
int HighlightedRow(const PaneRows& rows, const std::string& highlightLook) {
  for (std::size_t row = 5; row <= 17 && row < rows.size(); ++row) {
    if (rows[row].size() > 7 && rows[row][7].look() == highlightLook) return static_cast<int>(row);
  }
  return -1;
}

TEST(PlacardoKeys, FileListAndAltKeys) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  e2e::WorkFolder folder("readme-file-list");
  fs::create_directories(folder.path() / "TEXTS");
  for (int i = 1; i <= 15; ++i) {
    const std::string name = std::string("NEWS") + (i < 10 ? "0" : "") + std::to_string(i) + ".TXT";
    e2e::WriteBytes(folder.path() / "TEXTS" / name, "news\r\n");
  }
  TmuxSession pane;
  ASSERT_TRUE(Started(pane, folder.path()));
  ASSERT_TRUE(
      pane.walk({{.shows = "Placardo! v2.2"},
                 {.keys = "Space", .shows = "Configure Menu, DOS Shell"},
                 {.keys = "Right Right Right Right", .shows = "This will generate your display file."},
                 {.keys = "Enter", .shows = "Path....:"}}));
  // Alt-x in the path field is refused: no Esc, so the answer stays and no
  // "PATH MUST BE ENTERED!" opens. Ins afterwards shows it has been read.
  pane.text("texts");
  pane.keys("M-x IC");
  ASSERT_TRUE(pane.waitForText("INS"));
  EXPECT_EQ(pane.screenText().find("PATH MUST BE ENTERED!"), std::string::npos) << pane.screenText();
  EXPECT_NE(pane.screenText().find("Path....: texts"), std::string::npos) << pane.screenText();
  pane.keys("IC");
  ASSERT_TRUE(pane.waitForText("OVR"));
  ASSERT_TRUE(pane.walk({{.keys = "Enter", .shows = "TEXTS\\"}, {.keys = "Enter", .shows = ".txt"}}));

  // 15 files: 13 on the first page. The highlight is yellow on magenta.
  const std::string highlight = "11/5";
  auto highlightedAt = [&](int row) {
    return pane.waitForCells([&](const PaneRows& rows) { return HighlightedRow(rows, highlight) == row; },
                             "the highlight on row " + std::to_string(row + 1));
  };
  EXPECT_TRUE(highlightedAt(5));
  pane.keys("Down");
  EXPECT_TRUE(highlightedAt(6));
  pane.keys("End");
  EXPECT_TRUE(highlightedAt(17));
  pane.keys("Up");
  EXPECT_TRUE(highlightedAt(16));
  pane.keys("Home");
  EXPECT_TRUE(highlightedAt(5));
  // PgDn: the other two names with the arrow up; PgUp: back, arrow down.
  pane.keys("PageDown");
  EXPECT_TRUE(pane.waitForCells(
      [](const PaneRows& rows) {
        return rows.size() > 17 && rows[17].size() > 20 && rows[17][19].glyph == "↑";
      },
      "the arrow up"));
  pane.keys("PageUp");
  EXPECT_TRUE(pane.waitForCells(
      [](const PaneRows& rows) {
        return rows.size() > 17 && rows[17].size() > 20 && rows[17][20].glyph == "↓";
      },
      "the arrow down"));
  // Enter takes the file; in the style menu Alt-x is ignored (it would
  // reduce to "-" and move the bar), so Enter takes Internal Styles.
  ASSERT_TRUE(pane.walk(
      {{.keys = "Enter", .shows = "Internal Styles"}, {.keys = "M-x Enter", .shows = "Display File Path"}}));

  pane.keys("Enter Enter Enter");
  ASSERT_TRUE(pane.walk({{.shows = "Change your existing Banner?"},
                         {.typed = "n", .keys = "Enter", .shows = "Change your existing Footer?"},
                         {.typed = "n", .keys = "Enter", .shows = "Single      -75"}}));
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitUntilGone("Single      -75"));
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitForText("Quit? (Y/N/Esc)"));
  pane.text("y");
  EXPECT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
}

}  // namespace
