// placardo on the terminal types and locales a SysOp meets: colour and
// monochrome terminals, a UTF-8 and the C locale. Each run goes from the
// title screen through a pull-down menu to the file picker and quits.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace {

using e2e::CellOfText;
using e2e::PaneCell;
using e2e::PaneRows;
using e2e::RowOfText;
using Folder = e2e::WorkFolder;
using Pane = e2e::TmuxSession;

// A folder with three bulletin texts for the file picker to list.
void AddTexts(const Folder& folder) {
  e2e::fs::create_directories(folder.path() / "TEXTS");
  for (const char* name : {"NEWS.TXT", "EVENTS.TXT", "RULES.TXT"})
    e2e::WriteBytes(folder.path() / "TEXTS" / name, "Hello callers!\r\n");
}

// placardo started in `folder`, which holds the bulletin texts.
::testing::AssertionResult StartPlacardo(Pane& pane, const Folder& folder, e2e::SessionSetup setup) {
  const e2e::fs::path program = e2e::BuiltProgram("placardo");
  if (!e2e::fs::exists(program))
    return ::testing::AssertionFailure() << "BBS_BINARY_DIR names the build folder: " << program;
  AddTexts(folder);
  setup.folder = folder.path();
  return pane.start(e2e::ShellQuoted(program.string()), setup);
}

void ReachMainMenu(const Pane& pane) {
  ASSERT_TRUE(pane.waitForText("Placardo! v2.2"));
  pane.keys("Space");
  ASSERT_TRUE(pane.waitForText("Configure Menu, DOS Shell"));
}

// From the main menu to the file picker listing TEXTS.
void OpenFilePicker(const Pane& pane) {
  pane.keys("Right Right Right Right");
  ASSERT_TRUE(pane.waitForText("This will generate your display file."));
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("Path....:"));
  pane.text("texts");
  pane.keys("Enter");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("news.txt"));
}

// From the file picker back to the main menu, then Quit.
void LeaveAndQuit(const Pane& pane) {
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitUntilGone("news.txt"));
  for (int attempt = 0; attempt < 5 && pane.screenText().find("Quit?") == std::string::npos; ++attempt) {
    pane.keys("Escape");
    (void)pane.waitForText("Quit?");
  }
  ASSERT_TRUE(pane.waitForText("Quit? (Y/N/Esc)"));
  pane.text("Y");
  ASSERT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
}

// The three names of the picker: the highlighted one (first row of the
// list) and two others.
struct PickerNames {
  PaneCell highlighted;
  std::vector<PaneCell> others;
};

PickerNames ReadPickerNames(const PaneRows& rows) {
  PickerNames names;
  const int titleRow = RowOfText(rows, "Files");
  for (const char* name : {"news.txt", "events.txt", "rules.txt"}) {
    const int row = RowOfText(rows, name);
    if (row < 0) continue;
    const PaneCell* cell = CellOfText(rows, static_cast<std::size_t>(row), name);
    if (row == titleRow + 1)
      names.highlighted = *cell;
    else
      names.others.push_back(*cell);
  }
  return names;
}

struct TerminalCase {
  const char* term;
  bool colours;
  int barForeground;  // "Colors" on the main bar: yellow on blue
  bool barBold;       // bright through bold on eight-colour terminals
};

void PrintTo(const TerminalCase& terminal, std::ostream* out) { *out << "TERM=" << terminal.term; }

class TerminalTypes : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalTypes, EveryScreenIsReadableInTheTerminalsColours) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const TerminalCase& terminal = GetParam();
  Folder folder("term");
  Pane pane;
  ASSERT_TRUE(StartPlacardo(pane, folder, {.term = terminal.term}));

  ReachMainMenu(pane);
  PaneRows rows = pane.settledCells();
  const PaneCell* selected = CellOfText(rows, 1, "CONFIG");
  const PaneCell* other = CellOfText(rows, 1, "Colors");
  ASSERT_TRUE(selected && other) << pane.screenText();
  EXPECT_NE(selected->look(), other->look()) << "the selected command stands out";
  if (terminal.colours) {
    EXPECT_EQ(other->foreground, terminal.barForeground) << other->look();
    EXPECT_EQ(other->bold, terminal.barBold) << other->look();
    EXPECT_EQ(other->background, 4) << other->look();
  } else {
    for (const auto& row : rows)
      for (const PaneCell& cell : row)
        ASSERT_TRUE(cell.foreground == -1 && cell.background == -1) << "a colour on " << terminal.term;
  }

  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("DOS Shell"));
  rows = pane.settledCells();
  const int menuRow = RowOfText(rows, "Configure Placardo");
  const int shellRow = RowOfText(rows, "DOS Shell");
  ASSERT_TRUE(menuRow >= 0 && shellRow >= 0) << pane.screenText();
  EXPECT_NE(CellOfText(rows, static_cast<std::size_t>(menuRow), "Configure Placardo")->look(),
            CellOfText(rows, static_cast<std::size_t>(shellRow), "DOS Shell")->look())
      << "the menu's selection bar stands out";
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitUntilGone("DOS Shell"));

  OpenFilePicker(pane);
  const PickerNames names = ReadPickerNames(pane.settledCells());
  ASSERT_EQ(names.others.size(), 2u) << pane.screenText();
  EXPECT_EQ(names.others[0].look(), names.others[1].look());
  EXPECT_NE(names.highlighted.look(), names.others[0].look()) << "the picker's highlight bar stands out";
  if (terminal.colours) {
    // Blue names on light grey, the highlight bar yellow on magenta.
    EXPECT_EQ(names.others[0].background, 7) << names.others[0].look();
    EXPECT_EQ(names.others[0].foreground, 4) << names.others[0].look();
    EXPECT_EQ(names.highlighted.background, 5) << names.highlighted.look();
  } else {
    // The monochrome colours: names black on light grey (reverse video),
    // the highlight bar bright white on black.
    EXPECT_TRUE(names.others[0].reverse) << names.others[0].look();
    EXPECT_FALSE(names.highlighted.reverse) << names.highlighted.look();
    EXPECT_TRUE(names.highlighted.bold) << names.highlighted.look();
  }
  LeaveAndQuit(pane);
}

INSTANTIATE_TEST_SUITE_P(Compat, TerminalTypes,
                         ::testing::Values(TerminalCase{"xterm-256color", true, 11, false},
                                           TerminalCase{"screen-256color", true, 11, false},
                                           TerminalCase{"linux", true, 3, true},
                                           TerminalCase{"vt100", false, -1, false}),
                         [](const ::testing::TestParamInfo<TerminalCase>& run) {
                           std::string name = run.param.term;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

struct LocaleCase {
  const char* name;
  const char* locale;
  bool unicode;
};

void PrintTo(const LocaleCase& locale, std::ostream* out) { *out << "LC_ALL=" << locale.locale; }

class Locales : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Locales, GlyphsFitTheLocale) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const LocaleCase& locale = GetParam();
  Folder folder("locale");
  Pane pane;
  ASSERT_TRUE(StartPlacardo(pane, folder, {.locale = locale.locale}));

  ReachMainMenu(pane);
  OpenFilePicker(pane);
  pane.settledCells();
  const std::string screen = pane.screenText();
  const PaneRows rows = pane.cells();
  EXPECT_NE(screen.find("selects, Esc to exit."), std::string::npos) << screen;
  EXPECT_NE(screen.find(", PgUp or PgDn to navigate."), std::string::npos) << screen;
  const int filesRow = RowOfText(rows, "Files");
  ASSERT_GE(filesRow, 0) << screen;
  if (locale.unicode) {
    EXPECT_NE(screen.find("║"), std::string::npos) << screen;
    EXPECT_NE(screen.find("◄┘ selects"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Use ↑↓, PgUp"), std::string::npos) << screen;
    EXPECT_FALSE(rows[0][0].lineDrawing);
  } else {
    for (char c : screen) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "not plain ASCII:\n" << screen;
    // Frames come from the line-drawing set, also the picker's.
    EXPECT_TRUE(rows[0][0].lineDrawing) << rows[0][0].glyph;
    const PaneCell* pickerTop = CellOfText(rows, static_cast<std::size_t>(filesRow), "Files");
    ASSERT_NE(pickerTop, nullptr);
    EXPECT_TRUE(rows[static_cast<std::size_t>(filesRow)][4].lineDrawing) << screen;
  }
  LeaveAndQuit(pane);
}

INSTANTIATE_TEST_SUITE_P(Compat, Locales,
                         ::testing::Values(LocaleCase{"Utf8", "C.UTF-8", true}, LocaleCase{"C", "C", false}),
                         [](const ::testing::TestParamInfo<LocaleCase>& run) {
                           return std::string(run.param.name);
                         });

}  // namespace
