// A caller's 80 x 25 screen as the DOS ANSI driver draws display files on
// it, scrolled out to its full length.

#include "viewer/caller_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp437.h"

namespace {

const std::string kEsc = "\x1b";

// The page's rows as UTF-8 glyphs, trailing blanks left out.
std::vector<std::string> PageRows(const CallerScreen& screen) {
  std::vector<std::string> rows;
  for (int row = 0; row < screen.rowCount(); ++row) {
    std::string text;
    for (int column = 0; column < kCallerColumns; ++column) text += Cp437ToUtf8(screen.cell(row, column).character);
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

// The rows that hold something, with the page's row count: "30 rows: ...".
std::string Drawn(const std::string& display) {
  CallerScreen screen;
  screen.showFile(display);
  std::string drawn = std::to_string(screen.rowCount()) + " rows";
  const std::vector<std::string> rows = PageRows(screen);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (!rows[row].empty()) drawn += "; " + std::to_string(row + 1) + ":" + rows[row];
  }
  return drawn;
}

std::string Lines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "L" + std::to_string(i) + "\r\n";
  return lines;
}

std::string LineEnds(int count) {
  std::string ends;
  for (int i = 0; i < count; ++i) ends += "\r\n";
  return ends;
}

}  // namespace

TEST(CallerScreen, CharactersWrapAtColumn80AndTheScreenScrollsIntoThePage) {
  struct Case {
    std::string display;
    std::string drawn;
  };
  const Case cases[] = {
      {"", "25 rows"},
      {std::string(85, 'x'), "25 rows; 1:" + std::string(80, 'x') + "; 2:xxxxx"},
      // The cursor wraps at once after column 80, so CR LF then starts the
      // row after the next: why the display rows have 79 columns.
      {std::string(80, 'x') + "\r\ny", "25 rows; 1:" + std::string(80, 'x') + "; 3:y"},
      {Lines(2), "25 rows; 1:L0; 2:L1"},
      // Rows the cursor only passed through at the end are not part of the
      // page; a row drawn after them is, with them above it.
      {LineEnds(40), "25 rows"},
      {LineEnds(40) + "B", "41 rows; 41:B"},
      // A lone CR is a glyph; a bare LF ends the row as CR LF does, as
      // libansilove draws it (src/loaders/ansi.c: LF is row + 1, column 0).
      {"A\rB\nC\r\n", "25 rows; 1:A♪B; 2:C"},
      {std::string(80, 'x') + "\ny\n\nz", "25 rows; 1:" + std::string(80, 'x') + "; 3:y; 5:z"},
  };
  for (const Case& c : cases) EXPECT_EQ(Drawn(c.display), c.drawn) << c.display;

  CallerScreen screen;
  screen.showFile(Lines(30));
  ASSERT_EQ(screen.rowCount(), 30);
  const std::vector<std::string> rows = PageRows(screen);
  EXPECT_EQ(rows.front(), "L0");
  EXPECT_EQ(rows.back(), "L29");
}

TEST(CallerScreen, CursorMovesStayOnTheScreen) {
  struct Case {
    std::string display;
    std::string drawn;
  };
  const Case cases[] = {
      {kEsc + "[5;10HA" + kEsc + "[HB" + kEsc + "[3;2fC", "25 rows; 1:B; 3: C; 5:         A"},
      {kEsc + "[99;99HZ", "25 rows; 25:" + std::string(79, ' ') + "Z"},
      {kEsc + "[0;0HA" + kEsc + "[;5HB" + kEsc + "[2HC", "25 rows; 1:A   B; 2:C"},
      {"ABC" + kEsc + "[2DX" + kEsc + "[DY" + kEsc + "[0DZ", "25 rows; 1:AZC"},
      {"A" + kEsc + "[9DB" + kEsc + "[99CC", "25 rows; 1:B" + std::string(78, ' ') + "C"},
      {kEsc + "[3BA" + kEsc + "[2AB" + kEsc + "[9AC" + kEsc + "[99BD",
       "25 rows; 1:  C; 2: B; 4:A; 25:   D"},
      {"AB" + kEsc + "[s\r\n\r\nCD" + kEsc + "[uEF", "25 rows; 1:ABEF; 3:CD"},
      // After scrolling, the screen's row 1 is further down the page.
      {Lines(30) + kEsc + "[HX", Drawn(Lines(30)).replace(Drawn(Lines(30)).find("; 7:L6"), 6, "; 7:X6")},
  };
  for (const Case& c : cases) EXPECT_EQ(Drawn(c.display), c.drawn) << c.display;
}

TEST(CallerScreen, ErasingTheScreenAndRows) {
  struct Case {
    std::string display;
    std::string drawn;
  };
  const Case cases[] = {
      {"ABCDEF" + kEsc + "[3D" + kEsc + "[K", "25 rows; 1:ABC"},
      {"ABCDEF" + kEsc + "[3D" + kEsc + "[0K", "25 rows; 1:ABC"},
      {"ABCDEF" + kEsc + "[3D" + kEsc + "[1K", "25 rows; 1:    EF"},
      {"ABCDEF" + kEsc + "[3D" + kEsc + "[2K" + "\r\nG", "25 rows; 2:G"},
      {"AB\r\nCD" + kEsc + "[2JE", "25 rows; 1:E"},
      {"AB\r\nCD\r\nEF" + kEsc + "[2;2H" + kEsc + "[J", "25 rows; 1:AB; 2:C"},
      {"AB\r\nCD\r\nEF" + kEsc + "[2;1H" + kEsc + "[1J", "25 rows; 2: D; 3:EF"},
      // Not the driver's: the scrollback of a viewer, and no erase at all.
      {"AB" + kEsc + "[3J" + kEsc + "[2;2J" + "C", "25 rows; 1:ABC"},
  };
  for (const Case& c : cases) EXPECT_EQ(Drawn(c.display), c.drawn) << c.display;

  // The erased cells take the background in force.
  CallerScreen screen;
  screen.showFile(kEsc + "[1;5;33;44m" + kEsc + "[2J" + "A");
  EXPECT_EQ(screen.cell(0, 0), (CallerCell{'A', 0x9E}));
  EXPECT_EQ(screen.cell(24, 79), (CallerCell{' ', 0x1E})) << "a blank has nothing to blink";
}

TEST(CallerScreen, ColoursAsTheDosAttributes) {
  struct Case {
    std::string sequences;
    std::uint8_t attribute;  // of the character drawn after them
  };
  const Case cases[] = {
      {"", 0x07},                         // grey on black
      {kEsc + "[1;33;44m", 0x1E},         // yellow (bright brown) on blue
      {kEsc + "[0;31m", 0x04},            // red: the ANSI order is not the PC's
      {kEsc + "[34;41m", 0x41},           // blue on red
      {kEsc + "[36;45m", 0x53},           // cyan on magenta
      {kEsc + "[0;5;1;30;47m", 0xF8},     // blinking dark grey on grey
      {kEsc + "[1;32m" + kEsc + "[m", 0x07},
      {kEsc + "[1;32m" + kEsc + "[0m", 0x07},
      {kEsc + "[1;32;;44m", 0x17},        // a parameter left out is 0
      {kEsc + "[7m", 0x70},               // reverse
      {kEsc + "[1;7;32;44m", 0x29},       // reversed, the bright foreground stays bright
      {kEsc + "[8;32;44m", 0x11},         // concealed
      {kEsc + "[1;5;7;8;33;44m" + kEsc + "[22;25;27;28m", 0x16},
      {kEsc + "[1;33;44m" + kEsc + "[39;49m", 0x0F},
      {kEsc + "[4;2;3;9m", 0x07},         // underline, faint, italic, crossed out: nothing changes
      // The one colour model a bulletin text's sequences have too: aixterm's
      // 90-97 bright foregrounds, 100-107 backgrounds, and the extended
      // colours of ITU T.416 (38;5;n, 38;2;r;g;b) taking their parameters
      // along.
      {kEsc + "[90;100m", 0x08},
      {kEsc + "[91;104m", 0x1C},
      {kEsc + "[97;22m", 0x0F},           // bright by its colour, not by bold
      {kEsc + "[38;5;1m", 0x07},
      {kEsc + "[38;2;1;5;7;41m", 0x47},
      {kEsc + "[31m\r\n", 0x04},         // colours outlast the row
  };
  for (const Case& c : cases) {
    CallerScreen screen;
    screen.showFile(c.sequences + "A");
    int row = c.sequences.find('\n') == std::string::npos ? 0 : 1;
    EXPECT_EQ(screen.cell(row, 0), (CallerCell{'A', c.attribute})) << c.sequences.substr(1);
  }
}

TEST(CallerScreen, OtherSequencesAndControlsAreCharactersOrNothing) {
  struct Case {
    std::string display;
    std::string drawn;
  };
  const Case cases[] = {
      // What a modern terminal would do beyond the driver is dropped.
      {"A" + kEsc + "[?25lB" + kEsc + "[6nC" + kEsc + "[1 qD" + kEsc + "[5iE", "25 rows; 1:ABCDE"},
      {kEsc + "]0;title\a", "25 rows; 1:←]0;title•"},
      {"\t\b\f\x7f\x01", "25 rows; 1:○◘♀⌂☺"},
      {kEsc + "[" + std::string(70, '1') + "m", "25 rows; 1:←[" + std::string(70, '1') + "m"},
      {"end" + kEsc + "[1;3", "25 rows; 1:end←[1;3"},
      // The display ends at its first Ctrl-Z.
      {"abc\x1a" "def\r\nghi", "25 rows; 1:abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(Drawn(c.display), c.drawn) << c.display;
}

TEST(CallerScreen, TheNextFileGoesOnWhereTheLastEndedWithTheColoursReset) {
  CallerScreen screen;
  screen.showFile(kEsc + "[2J" + kEsc + "[1;33;44mFirst\x1a" + kEsc + "[2J");
  screen.showFile("Second\r\n");
  EXPECT_EQ(PageRows(screen)[0], "FirstSecond");
  EXPECT_EQ(screen.cell(0, 0).attribute, 0x1E);
  EXPECT_EQ(screen.cell(0, 5).attribute, 0x07);
}

TEST(CallerScreen, StreamedRowsAreThePageRowByRow) {
  // Rows handed out as they scroll off are the rows of the whole page:
  // blank rows only the cursor passed through at the end stay out, a
  // screen cleared or drawn over after scrolling counts as it stands.
  const std::string displays[] = {
      "",
      Lines(3),
      Lines(60),
      Lines(30) + LineEnds(40),
      LineEnds(40) + "B",
      Lines(30) + kEsc + "[2J" + "X" + LineEnds(3),
      Lines(26) + kEsc + "[1;1H" + kEsc + "[1;44mtop" + kEsc + "[25;80Hz" + "\nlast",
      std::string(4000, 'w') + "\n\n" + kEsc + "[5A" + kEsc + "[K",
  };
  for (const std::string& display : displays) {
    CallerScreen whole;
    whole.showFile(display);
    std::vector<CallerCell> expected;
    for (int row = 0; row < whole.rowCount(); ++row) {
      for (int column = 0; column < kCallerColumns; ++column) expected.push_back(whole.cell(row, column));
    }
    // In pieces of 7 bytes, as a file comes through a reader.
    CallerScreen streamed;
    std::vector<CallerCell> handed;
    streamed.streamRows([&handed](std::span<const CallerCell> row) {
      ASSERT_EQ(row.size(), static_cast<std::size_t>(kCallerColumns));
      handed.insert(handed.end(), row.begin(), row.end());
    });
    for (std::size_t at = 0; at < display.size(); at += 7) streamed.showPiece(std::string_view(display).substr(at, 7));
    streamed.endFile();
    streamed.finishPage();
    EXPECT_EQ(handed.size() / kCallerColumns, expected.size() / kCallerColumns) << display.substr(0, 40);
    EXPECT_TRUE(handed == expected) << display.substr(0, 40);
  }
}

TEST(CallerScreen, AWiderScreenWrapsAtItsOwnWidth) {
  // A SAUCE record's width (TInfo1): art made for 132 or 160 columns.
  CallerScreen screen(100);
  screen.showFile(std::string(105, 'x') + kEsc + "[2;200Hy");
  EXPECT_EQ(screen.columns(), 100);
  EXPECT_EQ(screen.cell(0, 99).character, 'x');
  EXPECT_EQ(screen.cell(1, 4).character, 'x');
  EXPECT_EQ(screen.cell(1, 99).character, 'y') << "a cursor move stops at the last column";
  EXPECT_EQ(CallerScreen(0).columns(), 1);
  EXPECT_EQ(CallerScreen(100000).columns(), kMostCallerColumns);
}
