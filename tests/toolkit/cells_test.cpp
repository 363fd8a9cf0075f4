#include <gtest/gtest.h>

#include <array>

#include "platform/terminal/runtime.h"
#include "support/harness.h"
#include "toolkit/cells.h"

namespace {

// Paints every cell with a distinct pattern so that any stray write shows.
void FillPattern() {
  for (int index = 0; index < kScreenCells; ++index)
    *TheScreen().cellAtIndex(index) =
        ScreenCell{static_cast<std::uint8_t>('A' + index % 26), static_cast<std::uint8_t>(index % 128)};
}

}  // namespace

TEST(ColourAttr, CombinesForegroundBackgroundAndBlink) {
  struct Case {
    int fg, bg, expected;
  };
  for (const Case& c : {Case{15, 1, 31}, Case{20, 1, 148}, Case{12, 12, 204}, Case{14, 5, 94},
                        Case{7, 1, 23}, Case{15, 15, 255}}) {
    EXPECT_EQ(ColourAttr(c.fg, c.bg), c.expected) << c.fg << " on " << c.bg;
  }
}

TEST(PutCentred, StartsAtHalfTheColumnsLessHalfTheLength) {
  Harness harness;
  PutCentred(1, 1, 80, "abc", 31);
  PutCentred(2, 1, 80, "abcd", 31);
  EXPECT_EQ(harness.text(1, 38, 5), " abc ");
  EXPECT_EQ(harness.text(2, 37, 6), " abcd ");
  EXPECT_EQ(harness.attr(1, 39), 31);
  EXPECT_EQ(harness.attr(1, 38), 7);
}

TEST(PutText, ContinuesOnTheNextRowAndStopsAtTheGridEnd) {
  Harness harness;
  PutText(1, 79, "xyz", 30);
  EXPECT_EQ(harness.text(1, 79, 2), "xy");
  EXPECT_EQ(harness.text(2, 1, 1), "z");
  PutText(25, 79, "12345", 30);  // the rest is dropped, nothing wraps to the top
  EXPECT_EQ(harness.text(25, 79, 2), "12");
  EXPECT_EQ(harness.text(1, 1, 3), "   ");
  const Screen before = TheScreen();
  PutText(1, 1, "", 30);
  EXPECT_EQ(TheScreen().cells(), before.cells());
  TheScreen().locate(5, 5);
  PutText(3, 3, "abc", 30);
  EXPECT_EQ(TheScreen().cursorRow(), 5);
  EXPECT_EQ(TheScreen().cursorColumn(), 5);
  EXPECT_EQ(TheScreen().printAttribute(), 7);
}

TEST(Blocks, FillPaintAndClipAtTheEdges) {
  Harness harness;
  FillPattern();
  PaintBlock(2, 2, 2, 3, 0x4F);
  EXPECT_EQ(harness.character(2, 2), 'A' + 81 % 26);
  EXPECT_EQ(harness.attr(2, 2), 0x4F);
  EXPECT_EQ(harness.attr(3, 4), 0x4F);
  EXPECT_NE(harness.attr(3, 5), 0x4F);
  FillBlock(24, 79, 5, 5, '#', 0x12);  // clipped to the four corner cells
  EXPECT_EQ(harness.text(24, 79, 2), "##");
  EXPECT_EQ(harness.text(25, 79, 2), "##");
  EXPECT_NE(harness.character(25, 1), '#');
  EXPECT_NE(harness.character(1, 1), '#');
}

TEST(Blocks, SaveAndRestoreRoundTrip) {
  Harness harness;
  FillPattern();
  const Screen before = TheScreen();
  SaveStore store(100, 0);
  SaveBlock(3, 4, 2, 5, store, 7);
  EXPECT_EQ(store[7], harness.character(3, 4) | (harness.attr(3, 4) << 8));
  EXPECT_EQ(store[16], harness.character(4, 8) | (harness.attr(4, 8) << 8));
  EXPECT_EQ(store[17], 0);
  FillBlock(1, 1, 25, 80, ' ', 0);
  RestoreBlock(3, 4, 2, 5, store, 7);
  EXPECT_EQ(harness.text(3, 4, 5), before.rowText(3).substr(3, 5));
  EXPECT_EQ(harness.attr(4, 8), before.cellAt(4, 8)->attribute);
  EXPECT_EQ(harness.character(3, 3), ' ');
}

TEST(DrawFrame, TooSmallDrawsNothing) {
  Harness harness;
  FillPattern();
  const Screen before = TheScreen();
  DrawFrame(5, 5, 2, 10, 31, 1);
  DrawFrame(5, 5, 10, 2, 31, 1);
  EXPECT_EQ(TheScreen().cells(), before.cells());
}

TEST(DrawFrame, StylesGiveTheirEightCharacters) {
  struct Case {
    int style;
    std::string rows[3];
  };
  const Case cases[] = {
      {1, {"┌──┐", "│  │", "└──┘"}}, {2, {"╔══╗", "║  ║", "╚══╝"}},
      {3, {"╓──╖", "║  ║", "╙──╜"}}, {4, {"╒══╕", "│  │", "╘══╛"}},
      {5, {"◄══╗", "║  ║", "╚══╝"}}, {0, {"    ", "    ", "    "}},
      {7, {"    ", "    ", "    "}}, {-1, {"    ", "    ", "    "}},
  };
  for (const Case& c : cases) {
    Harness harness;
    FillPattern();
    DrawFrame(10, 20, 3, 4, 0x1E, c.style);
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(harness.text(10 + r, 20, 4), c.rows[r]) << "style " << c.style << " row " << r;
      for (int col = 20; col < 24; ++col) EXPECT_EQ(harness.attr(10 + r, col), 0x1E);
    }
    EXPECT_EQ(harness.text(9, 20, 1), "J");  // the pattern around the frame stays
    EXPECT_EQ(harness.text(10, 24, 1), "P");
  }
}
