#include "platform/terminal/terminal_look.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/terminal/screen.h"

namespace {

TEST(TerminalLook, PcColoursMapToCursesOrder) {
  // PC: black blue green cyan red magenta brown grey;
  // curses: black red green yellow blue magenta cyan white.
  const std::vector<int> expected = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc)
    EXPECT_EQ(CursesColourOfPc(pc), expected[static_cast<std::size_t>(pc)]) << pc;
}

TEST(TerminalLook, EveryCombinationHasItsOwnPair) {
  for (ColourDepth depth : {ColourDepth::Eight, ColourDepth::EightTight, ColourDepth::Sixteen}) {
    const int foregrounds = depth == ColourDepth::Sixteen ? 16 : 8;
    std::set<int> pairs;
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < foregrounds; ++foreground) {
        int pair = PairOf(foreground, background, depth);
        ASSERT_GE(pair, 0);
        ASSERT_LT(pair, ColourPairsNeeded(depth));
        if (depth != ColourDepth::EightTight) {
          ASSERT_GT(pair, 0);
        }
        pairs.insert(pair);
        PairColours colours = ColoursOfPair(pair, depth);
        EXPECT_EQ(colours.foreground, CursesColourOfPc(foreground) + (foreground >= 8 ? 8 : 0));
        EXPECT_EQ(colours.background, CursesColourOfPc(background));
      }
    }
    EXPECT_EQ(static_cast<int>(pairs.size()), foregrounds * 8);
  }
  EXPECT_EQ(PairOf(7, 0, ColourDepth::EightTight), 0);
  EXPECT_EQ(ColourPairsNeeded(ColourDepth::EightTight), 64);
}

struct LookCase {
  int foreground;
  int background;
  bool blink;
  ColourDepth depth;
  CellLook look;
};

TEST(TerminalLook, AttributesBecomeVideoAttributes) {
  using D = ColourDepth;
  auto pair = [](int fg, int bg, D depth) { return PairOf(fg, bg, depth); };
  const std::vector<LookCase> cases = {
      // Sixteen colours: bright foregrounds are colours of their own.
      {15, 1, false, D::Sixteen, {pair(15, 1, D::Sixteen), false, false, false, false, false}},
      {14, 5, true, D::Sixteen, {pair(14, 5, D::Sixteen), false, true, false, false, false}},
      // Eight colours: bright through bold.
      {15, 1, false, D::Eight, {pair(7, 1, D::Eight), true, false, false, false, false}},
      {8, 0, false, D::Eight, {pair(0, 0, D::Eight), true, false, false, false, false}},
      {4, 7, true, D::Eight, {pair(4, 7, D::Eight), false, true, false, false, false}},
      {15, 0, false, D::EightTight, {0, true, false, false, false, false}},
      // No colours: dark backgrounds normal, others reverse.
      {14, 1, false, D::None, {0, true, false, false, false, false}},
      {15, 5, false, D::None, {0, false, false, true, false, false}},
      {0, 7, false, D::None, {0, false, false, true, false, false}},
      {7, 0, false, D::None, {0, false, false, false, false, false}},
      {15, 0, true, D::None, {0, true, true, false, false, false}},
      {1, 0, false, D::None, {0, false, false, false, true, false}},
      {0, 0, false, D::None, {0, false, false, false, false, true}},
      {1, 1, false, D::None, {0, false, false, false, false, true}},
  };
  for (const LookCase& c : cases) {
    std::uint8_t attribute = AttributeFor(c.foreground + (c.blink ? 16 : 0), c.background);
    EXPECT_EQ(LookOf(attribute, c.depth), c.look)
        << c.foreground << " on " << c.background << " depth " << static_cast<int>(c.depth);
  }
}

TEST(TerminalLook, NarrowGlyphs) {
  struct GlyphCase {
    int code;
    NarrowGlyph glyph;
  };
  const std::vector<GlyphCase> cases = {
      {'A', {'A', false}}, {' ', {' ', false}}, {0, {' ', false}},   {201, {'l', true}},  {205, {'q', true}},
      {186, {'x', true}},  {188, {'j', true}},  {214, {'l', true}},  {196, {'q', true}},  {176, {'a', true}},
      {219, {'0', true}},  {17, {',', true}},   {130, {'e', false}}, {165, {'N', false}}, {225, {'B', false}},
      {248, {'f', true}},  {1, {'o', false}},   {127, {'^', false}}, {255, {' ', false}}, {174, {'<', false}},
  };
  for (const GlyphCase& c : cases) {
    EXPECT_EQ(NarrowGlyphOf(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
  }
  for (int code = 0; code < 256; ++code) {
    NarrowGlyph glyph = NarrowGlyphOf(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(glyph.letter >= 32 && glyph.letter < 127) << code;
  }
}

}  // namespace
