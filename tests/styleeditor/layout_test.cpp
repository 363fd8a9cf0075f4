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
#include "support/screen_file.h"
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
  // The character window over the name window and the wallpaper; the
  // small drawing is blank while every entry is empty.
  EXPECT_TRUE(ScreenMatchesFile("borduro_five_frame_characters"));

  script.title().create(5, "five");
  enterLetterFrames(script, 5);
  runUntilKeysRunOut();
  EXPECT_TRUE(ScreenMatchesFile("borduro_five_frame_menu_over_blackboard"));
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
    // The main menu (the bar on "Create Style") in its window over the
    // wallpaper, both with their shadows.
    EXPECT_TRUE(ScreenMatchesFile("borduro_main_menu_over_wallpaper"));
  }
}

TEST(Layout, AboutShowsTheLetterInItsWindow) {
  Harness harness;
  TempDir dir;
  BorduroScript(harness).title().menu(2);
  runUntilKeysRunOut();
  EXPECT_TRUE(ScreenMatchesFile("borduro_about_letter"));
}
