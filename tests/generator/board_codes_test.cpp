// The colour codes of the boards in bulletin texts, format by format,
// through the engine into the three display files of the Double style: the
// cells a caller's ANSI terminal then shows (character, colour, and the
// right border in column 79) and the MONO and TEXT rows byte for byte.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ansi_cells.h"
#include "generator/internal_styles.h"
#include "generator_fixture.h"

namespace {

const std::string kR = "\x1b[0;30;40m";
const std::string kX = "\x1b[0;37;44m";    // the bulletin colour: grey on blue
const std::string kF = "\x1b[0;1;32;40m";  // the frame colour: bright green on black
constexpr unsigned kTextColour = 0x17;     // grey on blue as a PC attribute
constexpr unsigned kFrameColour = 0x0A;
constexpr std::size_t kWidth = 75;  // of the Double style's text column

// What a text shows: runs of characters in one colour; the rest of the
// column is blanks in the style's text colour.
using Runs = std::vector<std::pair<std::string, unsigned>>;

// The letters a to p after the sixteen foreground codes of a format, each
// in its colour on the style's blue.
const Runs kEachLetterInItsForeground = {
    {"a", 0x10}, {"b", 0x11}, {"c", 0x12}, {"d", 0x13}, {"e", 0x14}, {"f", 0x15}, {"g", 0x16}, {"h", 0x17},
    {"i", 0x18}, {"j", 0x19}, {"k", 0x1A}, {"l", 0x1B}, {"m", 0x1C}, {"n", 0x1D}, {"o", 0x1E}, {"p", 0x1F},
};

struct CodeCase {
  const char* name;
  std::string line;
  Runs shown;
};

class BoardCodes : public GeneratorTest {
 protected:
  void SetUp() override {
    settings.bulletinColour.sequence = kX;
    settings.frameColour.sequence = kF;
  }

  // The text rows of a Double display of `lines` (one line of text each).
  void generate(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    dir.write("BULL.TXT", text);
    WriteInternalDisplay(4, WriteMode::New);
  }

  // The text rows of the files written last: the rows between the frame's
  // top and bottom.
  static std::vector<std::string> TextRows(const std::string& file, std::size_t header, std::size_t count) {
    const std::vector<std::string> rows = RowsOf(file);
    return std::vector<std::string>(rows.begin() + static_cast<std::ptrdiff_t>(header),
                                    rows.begin() + static_cast<std::ptrdiff_t>(header + count));
  }

  void check(const std::vector<CodeCase>& cases) {
    std::vector<std::string> lines;
    for (const CodeCase& c : cases) lines.push_back(c.line);
    generate(lines);
    // ANSI: clear screen, the three (empty) title rows, banner, top; MONO:
    // the title rows, banner, top; TEXT: the rule line.
    const std::vector<std::string> ansiRows = TextRows(ansi(), 6, cases.size());
    const std::vector<std::string> monoRows = TextRows(mono(), 5, cases.size());
    const std::vector<std::string> textRows = TextRows(text(), 1, cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const CodeCase& c = cases[i];
      SCOPED_TRACE(c.name);
      std::string shown;
      for (const auto& [characters, colour] : c.shown) shown += characters;
      const std::string fitted = FitLine(shown, kWidth);
      EXPECT_EQ(monoRows[i], "\xBA " + fitted + " \xBA");
      EXPECT_EQ(textRows[i], "||" + fitted + "||");

      const std::vector<Cell> cells = CellsOf(ansiRows[i]);
      ASSERT_EQ(cells.size(), 79u) << ansiRows[i];
      EXPECT_EQ(cells[78].character, '\xBA');  // the right border in column 79
      EXPECT_EQ(cells[78].colour, kFrameColour);
      std::size_t column = 2;
      for (const auto& [characters, colour] : c.shown) {
        for (const char character : characters) {
          EXPECT_EQ(cells[column].character, character) << "column " << column + 1;
          EXPECT_EQ(cells[column].colour, colour) << "column " << column + 1;
          ++column;
        }
      }
      for (; column < 2 + kWidth; ++column) {
        EXPECT_EQ(cells[column].character, ' ') << "column " << column + 1;
        EXPECT_EQ(cells[column].colour, kTextColour) << "padding in column " << column + 1;
      }
    }
  }
};

TEST_F(BoardCodes, PipeCodes) {
  check({
      {"every foreground", "|00a|01b|02c|03d|04e|05f|06g|07h|08i|09j|10k|11l|12m|13n|14o|15p",
       kEachLetterInItsForeground},
      {"every background",
       "|16a|17b|18c|19d|20e|21f|22g|23h",
       {{"a", 0x07},
        {"b", 0x17},
        {"c", 0x27},
        {"d", 0x37},
        {"e", 0x47},
        {"f", 0x57},
        {"g", 0x67},
        {"h", 0x77}}},
      {"codes at the start and the end", "|12red|07", {{"red", 0x1C}}},
      {"adjacent codes", "|14|16gold", {{"gold", 0x0E}}},
      {"a code the width cuts off",
       std::string(74, 'x') + "|12yz",
       {{std::string(74, 'x'), kTextColour}, {"y", 0x1C}}},
      {"a code after the last column", std::string(75, 'x') + "|12y", {{std::string(75, 'x'), kTextColour}}},
      // |24-|31: the background with blink, the bright backgrounds of iCE
      // colour (ENiGMA's and Mystic's pipe code tables).
      {"every blinking background",
       "|24a|25b|26c|27d|28e|29f|30g|31h",
       {{"a", 0x87},
        {"b", 0x97},
        {"c", 0xA7},
        {"d", 0xB7},
        {"e", 0xC7},
        {"f", 0xD7},
        {"g", 0xE7},
        {"h", 0xF7}}},
      {"a plain background ends the blink", "|28a|20b", {{"a", 0xC7}, {"b", 0x47}}},
      {"codes not read", "|32a|99b|1", {{"|32a|99b|1", kTextColour}}},
      {"|| is one |", "a||b|||12c||", {{"a|b|", kTextColour}, {"c|", 0x1C}}},
      {"a | followed by letters", "a|CLb | c|", {{"a|CLb | c|", kTextColour}}},
  });
}

TEST_F(BoardCodes, CtrlACodes) {
  check({
      {"every foreground",
       "\x01Kk\x01Rr\x01Gg\x01Yy\x01"
       "Bb\x01Mm\x01"
       "Cc\x01Ww",
       {{"k", 0x10},
        {"r", 0x14},
        {"g", 0x12},
        {"y", 0x16},
        {"b", 0x11},
        {"m", 0x15},
        {"c", 0x13},
        {"w", 0x17}}},
      {"high, blink, normal", "\x01H\x01Ra\x01Ib\x01Nc", {{"a", 0x1C}, {"b", 0x9C}, {"c", 0x07}}},
      // The backgrounds in Synchronet's order (con_out.cpp, ctrl_a(); the
      // wiki's custom:ctrl-a_codes): 0 black, 1 red, 2 green, 3 brown,
      // 4 blue, 5 magenta, 6 cyan, 7 white.
      {"every background",
       "\x01"
       "0a\x01"
       "1b\x01"
       "2c\x01"
       "3d\x01"
       "4e\x01"
       "5f\x01"
       "6g\x01"
       "7h",
       {{"a", 0x07},
        {"b", 0x47},
        {"c", 0x27},
        {"d", 0x67},
        {"e", 0x17},
        {"f", 0x57},
        {"g", 0x37},
        {"h", 0x77}}},
      {"a background keeps the foreground, bright and blink",
       "\x01H\x01I\x01Ya\x01"
       "1b",
       {{"a", 0x9E}, {"b", 0xCE}}},
      {"lower case", "\x01hx\x01ry", {{"x", 0x1F}, {"y", 0x1C}}},
      {"normal only where there is something to undo",
       "\x01N\x01Ra\x01-b\x01H\x01-c",
       {{"a", 0x04}, {"b", 0x04}, {"c", 0x07}}},
      {"codes at the end", "end\x01R\x01H", {{"end", kTextColour}}},
      {"a literal Ctrl-A",
       "a\x01"
       "Ab",
       {{"a\x01"
         "b",
         kTextColour}}},
      {"codes that are not colours", "a\x01Pb\x01Lc\x01,d\x01<e\x01", {{"abcde", kTextColour}}},
      {"a file name takes the rest of the line", "see \x01\"MENU.ASC now", {{"see ", kTextColour}}},
      {"an unknown code",
       "a\x01\x7F"
       "b",
       {{"ab", kTextColour}}},
      // From 0x80 up the cursor moves right by (code - 127) columns
      // (ctrl_a(): ESC [ n C, or n blanks without ANSI).
      {"a move right",
       "a\x01\x80"
       "b\x01\x82"
       "c",
       {{"a b   c", kTextColour}}},
      {"a move right the width cuts",
       std::string(73, 'x') + "\x01\x84y",
       {{std::string(73, 'x') + "  ", kTextColour}}},
      {"a code after the last column",
       std::string(75, 'x') + "\x01Ry",
       {{std::string(75, 'x'), kTextColour}}},
  });
}

TEST_F(BoardCodes, PcBoardCodes) {
  check({
      {"every foreground", "@X10a@X11b@X12c@X13d@X14e@X15f@X16g@X17h@X18i@X19j@X1Ak@X1Bl@X1Cm@X1Dn@X1Eo@X1Fp",
       kEachLetterInItsForeground},
      {"every background, and blinking",
       "@X07a@X17b@X27c@X37d@X47e@X57f@X67g@X77h@X87i@XF7j",
       {{"a", 0x07},
        {"b", 0x17},
        {"c", 0x27},
        {"d", 0x37},
        {"e", 0x47},
        {"f", 0x57},
        {"g", 0x67},
        {"h", 0x77},
        {"i", 0x87},
        {"j", 0xF7}}},
      {"background and foreground", "@X1Fa@X4Eb@X07c", {{"a", 0x1F}, {"b", 0x4E}, {"c", 0x07}}},
      {"a blinking background", "@XC7x", {{"x", 0xC7}}},
      {"lower-case digits", "@X1fa", {{"a", 0x1F}}},
      {"kept and brought back", "@X1Ea@X00@X4Fb@XFFc", {{"a", 0x1E}, {"b", 0x4F}, {"c", 0x1E}}},
      {"brought back with nothing kept", "@X4Fa@XFFb", {{"a", 0x4F}, {"b", kTextColour}}},
      {"adjacent codes at the end", "x@X1F@X2E", {{"x", kTextColour}}},
      {"not codes", "mail@Xanadu @x1F @XG1 @X1", {{"mail@Xanadu @x1F @XG1 @X1", kTextColour}}},
      {"a code the width cuts off",
       std::string(74, 'x') + "@X4Fyz",
       {{std::string(74, 'x'), kTextColour}, {"y", 0x4F}}},
  });
}

TEST_F(BoardCodes, AnsiSequencesAndOtherEscapes) {
  check({
      {"a colour sequence", "\x1b[1;31mred\x1b[0m grey", {{"red", 0x1C}, {" grey", 0x07}}},
      {"every foreground",
       "\x1b[30ma\x1b[31mb\x1b[32mc\x1b[33md\x1b[34me\x1b[35mf\x1b[36mg\x1b[37mh",
       {{"a", 0x10},
        {"b", 0x14},
        {"c", 0x12},
        {"d", 0x16},
        {"e", 0x11},
        {"f", 0x15},
        {"g", 0x13},
        {"h", 0x17}}},
      {"a sequence after the last column",
       std::string(75, 'x') + "\x1b[1my",
       {{std::string(75, 'x'), kTextColour}}},
      {"mixed with board codes", "\x1b[42m|14x@X71y", {{"x", 0x2E}, {"y", 0x71}}},
      {"a clipboard string",
       "a\x1b]52;c;aGVsbG8=\x07"
       "b",
       {{"ab", kTextColour}}},
      {"the other screen and a cursor report", "a\x1b[?1049hb\x1b[6nc", {{"abc", kTextColour}}},
      // ECMA-48 CUF: n columns, 1 when n is left out (or 0).
      {"cursor forward leaves blanks",
       "a\x1b[Cb\x1b[3Cc\x1b[0Cd\x1b[1;31m\x1b[2Ce",
       {{"a b   c d", kTextColour}, {"  e", 0x1C}}},
      {"cursor forward stops at the caller's column 80",
       std::string(60, 'x') + "\x1b[99Cy",
       {{std::string(60, 'x') + std::string(15, ' '), kTextColour}}},
  });
}

TEST_F(BoardCodes, ACodeBecomesTheWholeSequenceOfItsColour) {
  generate({"|14Hi",
            "\x01"
            "4\x01Hy",
            "@X1Fz"});
  const std::vector<std::string> rows = TextRows(ansi(), 6, 3);
  const std::string before = kR + kF + "\xBA" + kX + " ";
  const std::string after = kR + kX + std::string(kWidth - 2, ' ') + " " + kF + "\xBA" + kR;
  EXPECT_EQ(rows[0], before + "\x1b[0;1;33;44mHi" + after);
  const std::string after1 = kR + kX + std::string(kWidth - 1, ' ') + " " + kF + "\xBA" + kR;
  EXPECT_EQ(rows[1], before + "\x1b[0;37;44m\x1b[0;1;37;44my" + after1);
  EXPECT_EQ(rows[2], before + "\x1b[0;1;37;44mz" + after1);
}

class LeftOutListener : public GenerationObserver {
 public:
  void codesLeftOut(LeftOutCodes kind, long line) override { told.push_back({kind, line}); }
  std::vector<std::pair<LeftOutCodes, long>> told;
};

TEST_F(BoardCodes, WhatNoFileGetsIsToldOncePerKind) {
  dir.write("BULL.TXT", "plain\r\na\x1b[2Jb\r\n\x01Lx\r\n\x1b[6n\x01P|12ok\r\n");
  LeftOutListener listener;
  MakeDisplay(job(InternalStyle{4}, WriteMode::New), listener);
  const std::vector<std::pair<LeftOutCodes, long>> expected = {{LeftOutCodes::EscapeSequences, 2},
                                                               {LeftOutCodes::CtrlACodes, 3}};
  EXPECT_EQ(listener.told, expected);
  EXPECT_EQ(mono().find('\x1b'), std::string::npos);
  EXPECT_EQ(text().find('\x1b'), std::string::npos);
  EXPECT_EQ(mono().find('\x01'), std::string::npos);
}

TEST_F(BoardCodes, OnlyTheFormatsOfTheJobAreRead) {
  const std::string line = "\x01Ra|12b@X1Fc\x1b[1md";
  const struct {
    const char* name;
    CodeFormats formats;
    std::string shown;  // in MONO, TEXT and ANSI
  } cases[] = {
      {"pipe only: ESC still reaches no file", CodeFormats().with(CodeFormat::Pipe), "\x01Rab@X1Fcd"},
      {"none", CodeFormats(), "\x01Ra|12b@X1Fcd"},
      {"Ctrl-A and PCBoard", CodeFormats().with(CodeFormat::CtrlA).with(CodeFormat::PcBoard), "a|12bcd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("BULL.TXT", line + "\r\n");
    DisplayJob display = job(InternalStyle{4}, WriteMode::New);
    display.codes = c.formats;
    MakeDisplay(display);
    EXPECT_EQ(TextRows(mono(), 5, 1)[0], "\xBA " + FitLine(c.shown, kWidth) + " \xBA");
    std::string ansiText;
    for (const Cell& cell : CellsOf(TextRows(ansi(), 6, 1)[0])) ansiText += cell.character;
    EXPECT_EQ(ansiText, "\xBA " + FitLine(c.shown, kWidth) + " \xBA");
  }
}

// The formats as a command line names them: a list of any of the four, or
// none; a board variant in any but the ANSI sequences.
TEST(CodeFormatNames, AListOfFormatsAndTheBoardCodes) {
  const CodeFormats ansi = CodeFormats().with(CodeFormat::Ansi);
  const std::pair<std::string_view, std::optional<CodeFormats>> lists[] = {
      {"ansi", ansi},
      {"pcboard,ansi,ctrl-a,pipe", CodeFormats::All()},
      {"pipe,pipe", CodeFormats().with(CodeFormat::Pipe)},
      {"none", CodeFormats()},
      {"", std::nullopt},
      {"ansi,", std::nullopt},
      {"none,pipe", std::nullopt},
      {"ANSI", std::nullopt},
      {"ansi,mystic", std::nullopt},
  };
  for (const auto& [list, formats] : lists) EXPECT_EQ(CodeFormatsNamed(list), formats) << list;
  const std::pair<std::string_view, std::optional<CodeFormat>> boards[] = {
      {"ctrl-a", CodeFormat::CtrlA}, {"pipe", CodeFormat::Pipe}, {"pcboard", CodeFormat::PcBoard},
      {"ansi", std::nullopt},        {"none", std::nullopt},     {"ctrl-a,pipe", std::nullopt},
  };
  for (const auto& [name, format] : boards) EXPECT_EQ(BoardCodesNamed(name), format) << name;
}

}  // namespace
