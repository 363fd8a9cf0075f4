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
#include "support/screen_picture.h"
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
  EXPECT_TRUE(ScreenShows({
      .text =
          {
              "┌──────────────────────────────────────────────────────────────────────────────┐",
              "│╒═══════════════════[ Create Style - Select Characters ]═════════════════════╕│",
              "││                                                                            ││",
              "││                                                                            ││",
              "││                                                                            ││",
              "││                                                                            ││",
              "││                                                                            ││",
              "││                                                                            ││",
              "││                                                                            ││",
              "││                                                                            ││",
              "││                                                                            ││",
              "││                                                                            ││",
              "││                                                                            ││",
              "││FRAME Definition - OUTER Frame                                              ││",
              "││TOP LEFT CORNER Character Number....:___                                    ││",
              "││TOP RIGHT CORNER Character Number...:                                       ││",
              "││TOP LINE Character Number...........:                                       ││",
              "││BOTTOM LINE Character Number........:                                       ││",
              "││LEFT VERTICAL Character Number......:                                       ││",
              "││RIGHT VERTICAL Character Number.....:                                       ││",
              "││BOTTOM LEFT CORNER Character Number.:                                       ││",
              "││BOTTOM RIGHT CORNER Character Number:                                       ││",
              "││                                                                            ││",
              "│╘═[ Creating: FIVE.STY ]════════════════════[ Press F2 for Character Chart ]═╛│",
              "└──────────────────────────────────────────────────────────────────────────OVR─┘",
          },
      .attributes =
          {
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyrrryyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyw",
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrww",
          },
      .legend = {{'w', ColourAttr(11, 1)}, {'y', ColourAttr(14, 1)}, {'r', ColourAttr(15, 4)}},
  }));

  script.title().create(5, "five");
  enterLetterFrames(script, 5);
  runUntilKeysRunOut();
  EXPECT_EQ(harness.text(2, 22, 39), "[ Style Display Blackboard - 5 Frames ]");
  EXPECT_EQ(harness.text(8, 4, 9), "Frame 1/5");
}

// The main menu (the bar on "Create Style") in its window over the
// wallpaper, both with their shadows.
const ScreenPicture kMainMenuOverTheWallpaper = {
    .text =
        {
            "┌──────────────────────────────────────────────────────────────────────────────┐",
            "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
            "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
            "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
            "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
            "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
            "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
            "│ VixoSty╒══════════════════════[ Main Menu ]═══════════════════════╕r Works   │",
            "│ VixoSty│                                                          │  Works   │",
            "│ VixoSty│               ╒════════════════════════╕                 │  Works   │",
            "│ VixoSty│               │      Create Style      │                 │  Works   │",
            "│ VixoSty│               │      About             │                 │  Works   │",
            "│ VixoSty│               │      Exit              │                 │  Works   │",
            "│ VixoSty│               ╘════════════════════════╛                 │  Works   │",
            "│ VixoSty│                                                          │  Works   │",
            "│ VixoSty│                                                          │  Works   │",
            "│ VixoSty╘══════════════════════════════════════════════════════════╛  Works   │",
            "│ VixoStyle                                                            Works   │",
            "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
            "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
            "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
            "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
            "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
            "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
            "└──────────────────────────────────────────────────────────────────────────────┘",
        },
    .attributes =
        {
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
            "wwwwwwwwwmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmwwwwwwwwwww",
            "wwwwwwwwwmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..wwwwwwwww",
            "wwwwwwwwwmmmmmmmmmmmmmmmmyyyyyyyyyyyyyyyyyyyyyyyyyymmmmmmmmmmmmmmmmmm..wwwwwwwww",
            "wwwwwwwwwmmmmmmmmmmmmmmmmyhhhhhhhhhhhhhhhhhhhhhhhhy..mmmmmmmmmmmmmmmm..wwwwwwwww",
            "wwwwwwwwwmmmmmmmmmmmmmmmmyyyyyyyyyyyyyyyyyyyyyyyyyy..mmmmmmmmmmmmmmmm..wwwwwwwww",
            "wwwwwwwwwmmmmmmmmmmmmmmmmyyyyyyyyyyyyyyyyyyyyyyyyyy..mmmmmmmmmmmmmmmm..wwwwwwwww",
            "wwwwwwwwwmmmmmmmmmmmmmmmmyyyyyyyyyyyyyyyyyyyyyyyyyy..mmmmmmmmmmmmmmmm..wwwwwwwww",
            "wwwwwwwwwmmmmmmmmmmmmmmmmmm..........................mmmmmmmmmmmmmmmm..wwwwwwwww",
            "wwwwwwwwwmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..wwwwwwwww",
            "wwwwwwwwwmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm..wwwwwwwww",
            "wwwwwwwwwww............................................................wwwwwwwww",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
        },
    .legend = {{'w', ColourAttr(11, 1)},
               {'m', ColourAttr(14, 5)},
               {'y', ColourAttr(14, 1)},
               {'h', ColourAttr(0, 7)},
               {'.', 0}},
};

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
    EXPECT_TRUE(ScreenShows(kMainMenuOverTheWallpaper));
  }
}

TEST(Layout, AboutShowsTheLetterInItsWindow) {
  Harness harness;
  TempDir dir;
  BorduroScript(harness).title().menu(2);
  runUntilKeysRunOut();
  EXPECT_TRUE(ScreenShows({
      .text =
          {
              "┌───────────────────────────────« Thank You! »─────────────────────────────────┐",
              "│      Dear SysOp,                                                             │",
              "│                                                                              │",
              "│      Thank you for giving Borduro a home on your board. It was made for      │",
              "│      the nights when a bulletin deserves better than a plain box: pick       │",
              "│      your corners, lines and colours here, save the style, and Placardo      │",
              "│      will wrap your news in it for every caller who logs on.                 │",
              "│                                                                              │",
              "│      Up to five frames can nest inside one another. Press F2 at any time     │",
              "│      for the character chart, and try a few styles on the blackboard.        │",
              "│      May your lines stay busy and your callers keep coming back.             │",
              "│                                                                              │",
              "│      Happy framing!                                                          │",
              "│                                                                              │",
              "│                  -- the VixoStyle Border Works crew                          │",
              "│                                                                              │",
              "│                                                                              │",
              "│                                                                              │",
              "└───────────────────────────[ Press Esc to Return ]────────────────────────────┘",
              "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
              "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
              "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
              "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
              "│ VixoStyle Border Works    VixoStyle Border Works    VixoStyle Border Works   │",
              "└──────────────────────────────────────────────────────────────────────────────┘",
          },
      .attributes =
          {
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
              "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
          },
      .legend = {{'c', ColourAttr(15, 3)}, {'w', ColourAttr(11, 1)}},
  }));
}
