#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "borduro_script.h"
#include "styleeditor/borduro_app.h"
#include "styleeditor/info_screens.h"
#include "styleeditor/wallpaper.h"
#include "support/harness.h"
#include "support/headless_backend.h"
#include "toolkit/cells.h"

namespace {

void runUntilKeysRunOut() { EXPECT_THROW(runBorduro(), ScriptExhausted); }

// Frame k, element e of the five-frame test style is the letter 65 + 8(k-1) + e,
// so that every cell names the frame and element it belongs to.
int letterOf(int frame, int element) { return 65 + 8 * (frame - 1) + element; }

void enterLetterFrames(BorduroScript& script, int lastFrameConfirmed) {
  for (int k = 1; k <= 5; ++k) {
    for (int e = 0; e < 8; ++e) script.type(std::to_string(letterOf(k, e)) + "\r");
    if (k <= lastFrameConfirmed) script.key(keys::Enter);
  }
}

// Checks one frame drawn as a ring between two rows and two columns: the
// corners, the top and bottom runs between them, and the sides in between.
void expectRing(const Harness& harness, int frame, int top, int bottom, int left, int right) {
  auto expectCell = [&](int row, int col, int element) {
    EXPECT_EQ(harness.character(row, col), letterOf(frame, element))
        << "frame " << frame << " at " << row << "," << col;
  };
  expectCell(top, left, 0);
  expectCell(top, right, 1);
  expectCell(bottom, left, 6);
  expectCell(bottom, right, 7);
  for (int col = left + 1; col < right; ++col) {
    expectCell(top, col, 2);
    expectCell(bottom, col, 3);
  }
  for (int row = top + 1; row < bottom; ++row) {
    expectCell(row, left, 4);
    expectCell(row, right, 5);
  }
}

}  // namespace

TEST(Layout, MiniPreviewAndBlackboardNestAllFiveFrames) {
  struct Case {
    const char* screen;
    int confirmedFrames;  // frames answered with "N" before the keys run out
    std::function<void(const Harness&, int)> check;
  };
  const Case cases[] = {
      {"mini preview", 4, [](const Harness& h, int k) { expectRing(h, k, 12 + k, 24 - k, 49 + k, 71 - k); }},
      {"blackboard", 5, [](const Harness& h, int k) { expectRing(h, k, 4 + k, 21 - k, 19 + k, 81 - k); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    Harness harness;
    TempDir dir;
    BorduroScript script(harness);
    script.title().create(5, "five");
    enterLetterFrames(script, c.confirmedFrames);
    runUntilKeysRunOut();
    for (int k = 1; k <= 5; ++k) c.check(harness, k);
  }
}

TEST(Layout, FiveFrameScreensCarryTheirTitles) {
  Harness harness;
  TempDir dir;
  BorduroScript script(harness);
  script.title().create(5, "five");
  runUntilKeysRunOut();
  EXPECT_EQ(harness.text(2, 22, 36), "[ Create Style - Select Characters ]");
  EXPECT_EQ(harness.text(24, 4, 22), "[ Creating: FIVE.STY ]");
  EXPECT_EQ(harness.text(24, 46, 32), "[ Press F2 for Character Chart ]");
  EXPECT_EQ(harness.text(14, 3, 31), "FRAME Definition - OUTER Frame ");
  EXPECT_EQ(harness.text(15, 3, 40), "TOP LEFT CORNER Character Number....:___");
  EXPECT_EQ(harness.attr(15, 40), ColourAttr(15, 4));
  EXPECT_EQ(harness.attr(15, 3), ColourAttr(14, 1));

  script.title().create(5, "five");
  enterLetterFrames(script, 5);
  runUntilKeysRunOut();
  EXPECT_EQ(harness.text(2, 22, 39), "[ Style Display Blackboard - 5 Frames ]");
  EXPECT_EQ(harness.text(8, 4, 9), "Frame 1/5");
}

TEST(Layout, WallpaperStandsBehindTheMainMenuAtStartAndAfterASave) {
  struct Case {
    const char* moment;
    std::function<void(BorduroScript&)> keys;
  };
  const Case cases[] = {
      {"start", [](BorduroScript& s) { s.title(); }},
      {"after a save", [](BorduroScript& s) { designDouble(s.title()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    Harness harness;
    TempDir dir;
    BorduroScript script(harness);
    c.keys(script);
    runUntilKeysRunOut();
    EXPECT_EQ(harness.text(1, 1, 2), "┌─");
    EXPECT_EQ(harness.text(25, 79, 2), "─┘");
    for (int row : {2, 7, 19, 24}) {
      EXPECT_EQ(harness.bytes(row, 2, 78), WallpaperLine()) << row;
      EXPECT_EQ(harness.attr(row, 2), ColourAttr(11, 1)) << row;
    }
    EXPECT_EQ(harness.text(8, 33, 13), "[ Main Menu ]");
    EXPECT_EQ(harness.attr(9, 11), ColourAttr(14, 5));
    EXPECT_EQ(harness.text(11, 33, 12), "Create Style");
    EXPECT_EQ(harness.attr(11, 27), ColourAttr(0, 7));
    EXPECT_EQ(harness.attr(12, 27), ColourAttr(14, 1));
  }
}

TEST(Layout, AboutShowsTheLetterInItsWindow) {
  Harness harness;
  TempDir dir;
  BorduroScript(harness).title().menu(2);
  runUntilKeysRunOut();
  EXPECT_EQ(harness.text(1, 33, 14), "« Thank You! »");
  EXPECT_EQ(harness.text(19, 29, 23), "[ Press Esc to Return ]");
  const auto& letter = AboutLetter();
  for (int line = 1; line <= 10; ++line) {
    EXPECT_EQ(harness.bytes(line + 1, 8, 67), letter[static_cast<std::size_t>(line - 1)]) << line;
  }
  EXPECT_EQ(harness.bytes(13, 8, 67), letter[10]);
  EXPECT_EQ(harness.bytes(15, 8, 67), letter[11]);
  EXPECT_EQ(harness.attr(2, 8), ColourAttr(15, 3));
  EXPECT_EQ(harness.text(20, 2, 23), " VixoStyle Border Works");
}
