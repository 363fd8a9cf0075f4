#include "generator/text_line_shaping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/board_codes.h"
#include "generator/escape_sequences.h"

namespace {

const std::string kRed = "\x1b[1;31m";
const std::string kOff = "\x1b[0m";

struct Shaped {
  std::string plain;  // what MONO and TEXT show, cut to the width
  std::string ansi;
  std::size_t columns = 0;
};

// One line through the scanner, as one row starting in grey on black.
Shaped Shape(const std::string& line, std::size_t width, CodeFormats formats = CodeFormats::All()) {
  LineScanner scanner(formats);
  ShapedText text;
  scanner.Scan(line, 0, text);
  Shaped shaped;
  shaped.plain = text.cells.substr(0, width);
  LineColours colours;
  const RowText row{text.cells, text.changes, text.sequences, nullptr};
  shaped.columns = ShapeForAnsi(row, width, colours, shaped.ansi);
  return shaped;
}

TEST(TextLineShaping, TabsAndColourSequences) {
  const struct {
    const char* name;
    std::string line;
    std::size_t width;
    std::string plain;
    std::string ansi;
    std::size_t columns;
  } cases[] = {
      {"tab at the start", "\tx", 20, "        x", "        x", 9},
      {"tab after three", "abc\tx", 20, "abc     x", "abc     x", 9},
      {"tab on a stop", "abcdefgh\tx", 20, "abcdefgh        x", "abcdefgh        x", 17},
      {"two tabs", "a\t\tb", 20, "a               b", "a               b", 17},
      {"tab cut by the width", "abc\tx", 5, "abc  ", "abc  ", 5},
      {"a coloured word", "a " + kRed + "red" + kOff + " word", 20, "a red word",
       "a " + kRed + "red" + kOff + " word", 10},
      {"colour takes no column before a tab", kRed + "ab\tc", 20, "ab      c", kRed + "ab      c", 9},
      {"cut by visible characters", kRed + "abcdef" + kOff, 4, "abcd", kRed + "abcd", 4},
      {"a sequence after the last column is cut", "abcd" + kRed + "e", 4, "abcd", "abcd", 4},
      {"a sequence at the end of a shorter line stays", "ab" + kOff, 4, "ab", "ab" + kOff, 2},
      {"empty parameters", "\x1b[mx", 20, "x", "\x1b[mx", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Shaped shaped = Shape(c.line, c.width);
    EXPECT_EQ(shaped.plain, c.plain);
    EXPECT_EQ(shaped.ansi, c.ansi);
    EXPECT_EQ(shaped.columns, c.columns);
  }
}

TEST(TextLineShaping, EscapeSequencesOtherThanColourReachNoFile) {
  const struct {
    const char* name;
    std::string line;
    std::string shown;  // in every variant
  } cases[] = {
      {"clear screen", "\x1b[2Jx", "x"},
      {"the other screen", "a\x1b[?1049hb", "ab"},
      {"a cursor report asked for", "a\x1b[6nb", "ab"},
      {"clipboard, ended by BEL",
       "a\x1b]52;c;aGk=\x07"
       "b",
       "ab"},
      {"clipboard, ended by ESC \\", "a\x1b]52;c;aGk=\x1b\\b", "ab"},
      {"a string to the end of the line", "a\x1bPq#0;2;0;0;0", "a"},
      {"a character set", "a\x1b(0b", "ab"},
      {"a reset",
       "a\x1b"
       "cb",
       "ab"},
      {"a lone escape", "a\x1b", "a"},
      {"an escape before a character above 127", "a\x1b\xB0", "a\xB0"},
      {"unfinished", "\x1b[1;3", ""},
      {"broken off by a control character", "\x1b[1\x01x", "\x01x"},
      {"a colour sequence too long to be one", "a\x1b[" + std::string(70, '1') + "mb", "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Shaped shaped = Shape(c.line, 40, CodeFormats().with(CodeFormat::Ansi));
    EXPECT_EQ(shaped.plain, c.shown);
    EXPECT_EQ(shaped.ansi, c.shown);
  }
  // Without the ANSI format a colour sequence is one of them too.
  EXPECT_EQ(Shape("a" + kRed + "b", 40, CodeFormats()).ansi, "ab");
}

// A line too long for one piece comes to the scanner in several; an escape
// sequence too long to be kept whole in one piece ends where it would end in
// the whole line.
TEST(TextLineShaping, ASequenceAcrossPiecesEndsAsInTheWholeLine) {
  const std::string blanks(70, ' ');
  const std::string digits(70, '1');
  const struct {
    const char* name;
    std::vector<std::string> pieces;
    std::string shown;
  } cases[] = {
      {"intermediate bytes, then a final digit", {"a\x1b" + blanks, "0ABC"}, "aABC"},
      {"intermediate bytes over three pieces", {"a\x1b" + blanks, blanks, "~BC"}, "aBC"},
      {"parameters, then the final byte", {"a\x1b[" + digits, "2;1mBC"}, "aBC"},
      {"an intermediate byte, then a final byte", {"a\x1b[" + digits + "!", "!pBC"}, "aBC"},
      {"a parameter after an intermediate byte is text", {"a\x1b[" + digits + "!", "5AB"}, "a5AB"},
      {"broken off by a control character", {"a\x1b[" + digits, "\x01x"}, "a\x01x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line;
    for (const std::string& piece : c.pieces) line += piece;
    const CodeFormats ansi = CodeFormats().with(CodeFormat::Ansi);
    EXPECT_EQ(Shape(line, 200, ansi).plain, c.shown) << "the whole line";
    LineScanner scanner(ansi);
    ShapedText text;
    for (const std::string& piece : c.pieces) scanner.Scan(piece, 0, text);
    EXPECT_EQ(text.cells, c.shown);
  }
}

// A control string may be longer than a piece, so a piece may end anywhere
// in it, also between the ESC and the "\" of its terminator: it ends where
// it ends in the whole line, however the line is cut into two or three
// pieces (short of cutting an ESC that opens one from its second byte, a
// code no piece cuts).
TEST(TextLineShaping, AControlStringAcrossPiecesEndsAsInTheWholeLine) {
  const struct {
    const char* name;
    std::string line;
    std::string shown;
  } cases[] = {
      {"OSC ended by BEL", "a\x1b]0;title\x07z", "az"},
      {"DCS ended by ESC \\", "a\x1bPq#0\x1b\\z", "az"},
      {"SOS ended by CAN", "a\x1bXsos\x18z", "az"},
      {"PM ended by ESC before a character above 127", "a\x1b^pm\x1b\xB0z", "a\xB0z"},
      {"APC ended by ESC before a control character", "a\x1b_apc\x1b\x01z", "a\x01z"},
      {"two ESC \\ in a row", "a\x1b]x\x1b\\\x1b]y\x1b\\z", "az"},
  };
  const CodeFormats ansi = CodeFormats().with(CodeFormat::Ansi);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Shape(c.line, 200, ansi).plain, c.shown) << "the whole line";
    const std::size_t size = c.line.size();
    const auto opens = [&](std::size_t cut) {
      return c.line[cut - 1] == '\x1b' && StartsControlString(c.line[cut]);
    };
    for (std::size_t first = 1; first < size; ++first) {
      for (std::size_t second = first + 1; second < size; ++second) {
        if (opens(first) || opens(second)) continue;
        LineScanner scanner(ansi);
        ShapedText text;
        scanner.Scan(std::string_view(c.line).substr(0, first), 0, text);
        scanner.Scan(std::string_view(c.line).substr(first, second - first), 0, text);
        scanner.Scan(std::string_view(c.line).substr(second), 0, text);
        EXPECT_EQ(text.cells, c.shown) << "cut at " << first << " and " << second;
      }
    }
  }
}

TEST(TextLineShaping, TheLastColourSequence) {
  EXPECT_EQ(LastColourSequence("\x1b[0;30;40m\x1b[1;37;42m\xBA\x1b[1;33;40m "), "\x1b[1;33;40m");
  EXPECT_EQ(LastColourSequence("\x1b[1;33;40m\xBA\x1b[2J"), "\x1b[1;33;40m");
  EXPECT_EQ(LastColourSequence("\xBA "), "");
}

}  // namespace
