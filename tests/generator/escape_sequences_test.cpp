// The one reader of escape sequences: the ECMA-48 shapes (ECMA-48, 5th
// edition, 5.4 control sequences and 8.3 control strings), and the one
// colour model that a bulletin text and a shown display file both follow.

#include "generator/escape_sequences.h"

#include <gtest/gtest.h>

#include <string>

#include "generator/board_codes.h"
#include "viewer/caller_screen.h"

namespace {

const std::string kEsc = "\x1b";

}  // namespace

TEST(EscapeSequences, ControlSequencesByTheirShape) {
  using End = ControlSequenceShape::End;
  const struct {
    std::string bytes;
    End end;
    std::size_t length;
    char final;
    bool plain;
  } cases[] = {
      {kEsc + "[1;31mx", End::Final, 7, 'm', true},
      {kEsc + "[m", End::Final, 3, 'm', true},
      {kEsc + "[?1049h", End::Final, 8, 'h', false},    // a private parameter
      {kEsc + "[1 q", End::Final, 5, 'q', false},       // an intermediate byte
      {kEsc + "[12", End::Open, 4, 0, true},            // goes on in the next bytes
      {kEsc + "[1\x07m", End::Broken, 3, 0, true},      // BEL belongs to no sequence
      {kEsc + "[ 1m", End::Broken, 3, 0, false},        // a parameter after an intermediate
      {kEsc + "[" + std::string(70, '1') + "m", End::TooLong, kLongestSequence, 0, true},
  };
  for (const auto& c : cases) {
    const ControlSequenceShape shape = ReadControlSequence(c.bytes, kLongestSequence);
    EXPECT_EQ(shape.end, c.end) << c.bytes.substr(1);
    EXPECT_EQ(shape.length, c.length) << c.bytes.substr(1);
    EXPECT_EQ(shape.final, c.final) << c.bytes.substr(1);
    EXPECT_EQ(shape.plainParameters, c.plain) << c.bytes.substr(1);
  }
}

TEST(EscapeSequences, ControlStringsEndAtTheirTerminator) {
  const struct {
    std::string bytes;
    std::size_t length;
    bool open;
  } cases[] = {
      {kEsc + "]0;title\x07rest", 10, false},          // BEL, as xterm ends OSC
      {kEsc + "P1$r" + kEsc + "\\rest", 7, false},    // ST
      {kEsc + "_x\x18rest", 4, false},                // CAN cancels it
      {kEsc + "^x" + kEsc + "[1m", 3, false},         // another ESC begins a code of its own
      {kEsc + "Xunended", 9, true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(StartsControlString(c.bytes[1]));
    const StringEnd end = ReadControlStringEnd(c.bytes, 2);
    EXPECT_EQ(end.length, c.length) << c.bytes.substr(1);
    EXPECT_EQ(end.open, c.open) << c.bytes.substr(1);
  }
  EXPECT_FALSE(StartsControlString('['));
}

TEST(EscapeSequences, ABulletinAndAShownDisplayReadTheSameColours) {
  // The colour a bulletin's sequence leaves in force (carried to the next
  // row when a line wraps) is the colour `show` draws after the same bytes.
  const std::string sequences[] = {
      "[0m",      "[1;33;44m",  "[0;5;1;30;47m", "[1;32;;44m",   "[7m",         "[1;7;32;44m",
      "[8;32;44m", "[1;5;7;8;33;44;22;25;27;28m", "[39;49m", "[90;100m",
      "[95;107m", "[97;22m",    "[38;5;1m",      "[48;2;1;2;3;31m", "[4;2;3;9m", "[6m",
  };
  for (const std::string& sequence : sequences) {
    CallerScreen screen;
    screen.showFile(kEsc + sequence + "A");
    EXPECT_EQ(AfterColourSequence(kNormalAttribute, kEsc + sequence), screen.cell(0, 0).attribute) << sequence;
  }
}
