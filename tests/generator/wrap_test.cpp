// Long lines wrapped at blanks into as many text rows as they need.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ansi_cells.h"
#include "generator/internal_styles.h"
#include "generator_fixture.h"

namespace {

using Rows = std::vector<std::string>;

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

class CutListener : public GenerationObserver {
 public:
  void lineCut(long line, std::size_t lost) override { cuts.push_back({line, lost}); }
  std::vector<std::pair<long, std::size_t>> cuts;
};

class Wrapping : public GeneratorTest {
 protected:
  // A wrapped display of `text` in `style`.
  void generate(const std::string& bytes, int style, GenerationObserver& observer) {
    dir.write("BULL.TXT", bytes);
    DisplayJob display = job(InternalStyle{style}, WriteMode::New);
    display.wrap = true;
    MakeDisplay(display, observer);
  }
  // The MONO text rows of an Arrow display: between the top bar (after
  // three title rows and the banner) and the bottom bar and footer.
  Rows arrowRows() const {
    const Rows rows = RowsOf(mono());
    return Rows(rows.begin() + 5, rows.end() - 2);
  }
};

TEST_F(Wrapping, LinesBecomeTheRowsTheyNeed) {
  const std::string a70(70, 'a');
  const struct {
    const char* name;
    std::string line;
    Rows rows;
    std::size_t lost;  // told for line 1
  } cases[] = {
      {"a line that fits", "short words", {"short words"}, 0},
      {"exactly the width", std::string(79, 'a'), {std::string(79, 'a')}, 0},
      {"an empty line", "", {""}, 0},
      {"cut at the last blank that fits", a70 + " bbbbb cccccccccc", {a70 + " bbbbb", "cccccccccc"}, 0},
      {"a blank right after the width", std::string(79, 'a') + " next", {std::string(79, 'a'), "next"}, 0},
      {"the blanks at the cut go", std::string(75, 'a') + "      next", {std::string(75, 'a'), "next"}, 0},
      {"a word longer than the width is cut",
       std::string(100, 'x') + " tail",
       {std::string(79, 'x'), "tail"},
       21},
      {"a long word at the end", "head " + std::string(90, 'y'), {"head", std::string(79, 'y')}, 11},
      {"indentation stays on the first row",
       "    " + a70 + " more words",
       {"    " + a70 + " more", "words"},
       0},
      {"tabs are expanded from the start of the line", "\t" + a70 + "\tb", {"        " + a70, "b"}, 0},
      {"a paragraph across several pieces of the reader",
       Repeated("abcdefghi ", 40),
       {Repeated("abcdefghi ", 7) + "abcdefghi", Repeated("abcdefghi ", 7) + "abcdefghi",
        Repeated("abcdefghi ", 7) + "abcdefghi", Repeated("abcdefghi ", 7) + "abcdefghi",
        Repeated("abcdefghi ", 7) + "abcdefghi"},
       0},
      {"a word across the border of two pieces",
       std::string(300, 'w') + " end",
       {std::string(79, 'w'), "end"},
       221},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CutListener listener;
    generate(c.line + "\r\nnext line\r\n", 14, listener);
    Rows expected;
    for (const std::string& row : c.rows) expected.push_back(FitLine(row, 79));
    expected.push_back(FitLine("next line", 79));
    EXPECT_EQ(arrowRows(), expected);
    const std::vector<std::pair<long, std::size_t>> cuts =
        c.lost == 0 ? std::vector<std::pair<long, std::size_t>>{}
                    : std::vector<std::pair<long, std::size_t>>{{1, c.lost}};
    EXPECT_EQ(listener.cuts, cuts);
  }
}

TEST_F(Wrapping, WrappedRowsAreOrdinaryRowsOfTheStyle) {
  // Comp. Paper: the phase goes on from row to row, also within one line.
  CutListener listener;
  generate(std::string(60, 'a') + " " + std::string(60, 'b') + "\r\nc\r\n", 2, listener);
  const Rows rows = RowsOf(mono());
  const std::string hole = "\xB3 O \xB3";
  const std::string plain = "\xB3   \xB3";
  const Rows expected = {hole + FitLine(std::string(60, 'a'), 69) + hole,
                         plain + FitLine(std::string(60, 'b'), 69) + plain, hole + FitLine("c", 69) + hole};
  EXPECT_EQ(Rows(rows.begin() + 5, rows.begin() + 8), expected);
}

TEST_F(Wrapping, AColourInForceAtACutGoesOnInTheNextRow) {
  settings.bulletinColour.sequence = "\x1b[0;37;44m";  // grey on blue
  CutListener listener;
  generate("|12" + std::string(70, 'r') + " |15" + std::string(10, 'w') +
               " \x01"
               "2" +
               std::string(10, 'g') + " " + std::string(60, 's') + "\r\nplain\r\n",
           14, listener);
  const Rows rows = RowsOf(ansi());
  // Clear screen, three title rows, banner, bar: the text rows from 6 on.
  const auto colours = [&](std::size_t row) {
    std::string shown;
    std::vector<unsigned> colour;
    for (const Cell& cell : CellsOf(rows[row])) {
      shown += cell.character;
      colour.push_back(cell.colour);
    }
    return std::pair{shown, colour};
  };
  const auto [first, firstColours] = colours(6);
  EXPECT_EQ(first, FitLine(std::string(70, 'r'), 79));
  EXPECT_EQ(firstColours[0], 0x1Cu);   // light red on blue
  EXPECT_EQ(firstColours[75], 0x17u);  // the padding in the style's colour
  const auto [second, secondColours] = colours(7);
  EXPECT_EQ(second, FitLine(std::string(10, 'w') + " " + std::string(10, 'g'), 79));
  EXPECT_EQ(secondColours[0], 0x1Fu);   // white on blue: the |15 that stood at the cut
  EXPECT_EQ(secondColours[11], 0x2Fu);  // then white on green
  EXPECT_EQ(secondColours[30], 0x17u);
  const auto [third, thirdColours] = colours(8);
  EXPECT_EQ(third, FitLine(std::string(60, 's'), 79));
  EXPECT_EQ(thirdColours[0], 0x2Fu);  // carried on from the row before
  EXPECT_EQ(thirdColours[70], 0x17u);
  // The next line of the text starts in the style's colour again.
  const auto [next, nextColours] = colours(9);
  EXPECT_EQ(next, FitLine("plain", 79));
  EXPECT_EQ(nextColours[0], 0x17u);
  EXPECT_EQ(RowsOf(mono())[6], FitLine(std::string(10, 'w') + " " + std::string(10, 'g'), 79));
}

TEST_F(Wrapping, WithoutWrapALongLineIsCutAsBefore) {
  dir.write("BULL.TXT", std::string(70, 'a') + " " + std::string(20, 'b') + "\r\n");
  WriteInternalDisplay(14, WriteMode::New);
  const Rows rows = RowsOf(mono());
  EXPECT_EQ(Rows(rows.begin() + 5, rows.end() - 2), Rows{std::string(70, 'a') + " " + std::string(8, 'b')});
}

}  // namespace
