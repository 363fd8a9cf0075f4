#include "platform/terminal/grid_reprint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CellRun {
  std::string text;
  std::uint8_t attribute;
};

// A row of 80 cells: the runs one after another, the rest blanks in the
// PC's default grey on black.
std::vector<ScreenCell> RowOf(const std::vector<CellRun>& runs) {
  std::vector<ScreenCell> cells(kScreenColumns);
  std::size_t at = 0;
  for (const CellRun& run : runs) {
    for (char c : run.text) cells.at(at++) = ScreenCell{static_cast<std::uint8_t>(c), run.attribute};
  }
  return cells;
}

ReprintTerminal Narrow(bool lineDrawingSet) {
  ReprintTerminal terminal;
  terminal.unicode = false;
  if (lineDrawingSet) {
    terminal.enterLineDrawing = "\x0e";
    terminal.leaveLineDrawing = "\x0f";
  }
  return terminal;
}

ReprintTerminal WithDepth(ColourDepth depth) {
  ReprintTerminal terminal;
  terminal.depth = depth;
  return terminal;
}

}  // namespace

TEST(GridReprint, RowsKeepTheirColoursAndGlyphs) {
  struct Case {
    const char* name;
    std::vector<CellRun> runs;
    ReprintTerminal terminal;
    std::string bytes;
  };
  const std::string blue = "\x1b[0;93;44m";
  const Case cases[] = {
      {"farewell: default blanks, then yellow on blue",
       {{"  ", 7}, {"Thanks", 0x1E}},
       {},
       "  " + blue + "Thanks\x1b[0m"},
      {"grey on black is the default rendition", {{"LAST LINE", 7}}, {}, "LAST LINE"},
      {"a whole black row",
       {{std::string(80, ' '), 0x00}},
       {},
       "\x1b[0;30;40m" + std::string(80, ' ') + "\x1b[0m"},
      {"the rendition only where it changes",
       {{"\xc9\xcd", 0x1E}, {"[ P ]", 0x1E}, {"\xbb", 0x1F}},
       {},
       blue + "╔═[ P ]\x1b[0;97;44m╗\x1b[0m"},
      {"text in its own background is not seen", {{"ab", 0x11}, {"c", 7}}, {}, "\x1b[0;34;44m  \x1b[0mc"},
      {"blinking bright white on red", {{"!", 0xCF}}, {}, "\x1b[0;5;97;41m!\x1b[0m"},
      {"eight colours: bright through bold",
       {{"x", 0x1E}},
       WithDepth(ColourDepth::Eight),
       "\x1b[0;1;33;44mx\x1b[0m"},
      {"no colours: the video attributes",
       {{"x", 0x70}, {"y", 0x09}},
       WithDepth(ColourDepth::None),
       "\x1b[0;7mx\x1b[0;1;4my\x1b[0m"},
      {"line-drawing set",
       {{"\xc9\xcd", 0x1E}, {"A", 0x1E}, {"\xb3", 0x1E}},
       Narrow(true),
       blue + "\x0elq\x0f"
              "A\x0ex\x0f\x1b[0m"},
      {"without a line-drawing set", {{"\xc9\x82", 0x1E}}, Narrow(false), blue + "+e\x1b[0m"},
  };
  for (const Case& c : cases) {
    const std::vector<ScreenCell> row = RowOf(c.runs);
    EXPECT_EQ(ReprintedRow(row.data(), kScreenColumns, c.terminal), c.bytes) << c.name;
  }
}

TEST(GridReprint, WholeGridEndsWithTheCursorWhereTheProgramPutIt) {
  std::array<ScreenCell, kScreenCells> cells{};
  for (int index = 0; index < 2 * kScreenColumns; ++index)
    cells[static_cast<std::size_t>(index)] = {32, 0x00};
  cells[kScreenColumns + 4] = {'>', 0x1E};
  const std::string black = "\x1b[0;30;40m" + std::string(80, ' ') + "\x1b[0m";
  // Black rows reach the last column and are not erased after; the default
  // rows below are empty and erased.
  std::string expected = black + "\r\n";
  expected += "\x1b[0;30;40m    \x1b[0;93;44m>\x1b[0;30;40m" + std::string(75, ' ') + "\x1b[0m\r\n";
  for (int row = 3; row < 25; ++row) expected += "\x1b[K\r\n";
  expected += "\x1b[K\r";
  EXPECT_EQ(ReprintedGrid(cells, 5, 1, ReprintTerminal{}), expected + "\x1b[20A");
  EXPECT_EQ(ReprintedGrid(cells, 25, 7, ReprintTerminal{}), expected + "\x1b[6C");
}
