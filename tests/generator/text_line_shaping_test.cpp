#include "generator/text_line_shaping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kRed = "\x1b[1;31m";
const std::string kOff = "\x1b[0m";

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
      {"empty parameters", "\x1b[mx", 20, "x", "\x1b[mx", 1},
      {"not a colour sequence", "\x1b[2Jx", 20, "\x1b[2Jx", "\x1b[2Jx", 5},
      {"a lone escape", "a\x1b", 20, "a\x1b", "a\x1b", 2},
      {"unfinished", "\x1b[1;3", 20, "\x1b[1;3", "\x1b[1;3", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(NeedsShaping(c.line));
    std::string plain;
    ShapePlain(c.line, c.width, plain);
    EXPECT_EQ(plain, c.plain);
    std::string ansi;
    bool coloured = false;
    EXPECT_EQ(ShapeForAnsi(c.line, c.width, ansi, coloured), c.columns);
    EXPECT_EQ(ansi, c.ansi);
    EXPECT_EQ(coloured, c.ansi.size() != c.plain.size());
  }
  EXPECT_FALSE(NeedsShaping("plain \xB0 text\r"));
}

TEST(TextLineShaping, TheLastColourSequence) {
  EXPECT_EQ(LastColourSequence("\x1b[0;30;40m\x1b[1;37;42m\xBA\x1b[1;33;40m "), "\x1b[1;33;40m");
  EXPECT_EQ(LastColourSequence("\x1b[1;33;40m\xBA\x1b[2J"), "\x1b[1;33;40m");
  EXPECT_EQ(LastColourSequence("\xBA "), "");
}

}  // namespace
