#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/keycode.h"
#include "platform/terminal/runtime.h"
#include "shell/main_screen.h"
#include "shell/placardo_app.h"
#include "shell_fixture.h"
#include "support/screen_file.h"
#include "support/screen_picture.h"
#include "toolkit/cells.h"
#include "toolkit/windows.h"

namespace {

using MainMenu = ShellTest;

// Runs the program until the key script is used up; the screen then shows
// the state in which the program waits for the next key.
void RunUntilKeysRunOut() { EXPECT_THROW(runPlacardo(), ScriptExhausted); }

struct BarItem {
  int boxLeft;
  int boxWidth;
  const char* boxText;
  const char* description;
};

const std::vector<BarItem> kBar = {
    {2, 8, "CONFIG", "Configure Menu, DOS Shell, Directory options. "},
    {16, 8, "COLORS", "Use this option to select the colors for your display file. "},
    {30, 10, "BANNER", "Here you can set the banner of your choice. "},
    {45, 10, "BULLETIN", "This option allows you to enter your bulletin info. "},
    {59, 10, "GENERATE", "This will generate your display file."},
    {74, 6, "QUIT", "This option will return you to your operating system. "},
};

// The item whose highlight box stands on the bar (0 when none or several).
int HighlightedItem(const Harness& harness) {
  int found = 0;
  for (std::size_t i = 0; i < kBar.size(); ++i) {
    if (harness.attr(1, kBar[i].boxLeft) == AttributeFor(15, 5)) {
      if (found != 0) return 0;
      found = static_cast<int>(i) + 1;
    }
  }
  return found;
}

TEST_F(MainMenu, TitleWindowsWaitForAKey) {
  RunUntilKeysRunOut();
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2);
  EXPECT_TRUE(ScreenMatchesFile("placardo_title_windows"));
  EXPECT_EQ(harness.soundNames(), std::vector<std::string>{"chirp"});
}

TEST_F(MainMenu, MainScreenCells) {
  type("xx");
  RunUntilKeysRunOut();
  // The bar with item 1 boxed and described on row 24, the cyan screen, the
  // colour panel with its five samples, the help key on row 25.
  EXPECT_TRUE(ScreenMatchesFile("placardo_main_screen"));
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2);  // colour panel and item box
}

struct BarCase {
  std::vector<KeyCode> keys;
  int item;
};

TEST_F(MainMenu, BarKeysMoveAndWrap) {
  const std::vector<BarCase> cases = {
      {{keys::Left}, 6},
      {{keys::Left, keys::Right}, 1},
      {{keys::Right}, 2},
      {{"4"}, 6},
      {{"6"}, 2},
      {{"6", "6", "6", "6", "6"}, 6},
      {{"6", "6", "6", "6", "6", "6"}, 1},
      {{keys::Up}, 1},
      {{keys::Down}, 1},
      {{"a"}, 1},
      {{"Q"}, 1},
      {{keys::Right, "K"}, 2},  // "K" is not the Left arrow here
      {{keys::Right, "M", "P"}, 2},
      {{keys::Left, keys::Left, keys::Left}, 4},
  };
  for (const BarCase& c : cases) {
    Harness h;
    h.type("xx");
    for (const KeyCode& key : c.keys) h.keys({key});
    EXPECT_THROW(runPlacardo(), ScriptExhausted);
    ASSERT_EQ(HighlightedItem(h), c.item) << c.keys.size() << " keys, first " << c.keys.front();
    const BarItem& bar = kBar[static_cast<std::size_t>(c.item - 1)];
    const std::string description = bar.description;
    EXPECT_NE(h.bytes(24, 1, 80).find(description), std::string::npos) << c.item;
    EXPECT_NE(h.bytes(2, bar.boxLeft, bar.boxWidth).find(bar.boxText), std::string::npos);
    EXPECT_EQ(h.windowsWhenKeysRanOut(), 2);
  }
}

TEST_F(MainMenu, EscAsksToQuitOverTheColourPanel) {
  keys({"x", "x", keys::Esc});
  RunUntilKeysRunOut();
  EXPECT_EQ(harness.attr(6, 30), AttributeFor(15, 4));
  EXPECT_TRUE(ScreenMatchesFile("placardo_quit_question_over_colour_panel"));
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2);  // colour panel and question
}

TEST_F(MainMenu, DecliningTheQuitAnyNumberOfTimesLeavesNoWindowBehind) {
  type("xx");
  for (int i = 0; i < 40; ++i) {
    const std::vector<KeyCode> answers = {"N", "n", keys::Esc, "q", keys::Enter, keys::F(5)};
    keys({keys::Esc, answers[static_cast<std::size_t>(i) % answers.size()]});
  }
  RunUntilKeysRunOut();
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2);
  EXPECT_EQ(HighlightedItem(harness), 1);
  EXPECT_FALSE(rowHas(6, "Quit?"));
}

TEST_F(MainMenu, QuitEndsWithAClearedGreyScreen) {
  const std::vector<std::vector<KeyCode>> ways = {
      {"x", "x", keys::Esc, "Y"}, {"x", "x", keys::Esc, "y"}, {"x", "x", keys::Left, keys::Enter, "y"}};
  for (const auto& way : ways) {
    Harness h;
    for (const KeyCode& key : way) h.keys({key});
    EXPECT_EQ(runPlacardo(), 0);
    // The windows left as the program ended are not put back over it.
    EXPECT_TRUE(ScreenShows({.text = std::vector<std::string>(25, std::string(80, ' ')),
                             .attributes = std::vector<std::string>(25, std::string(80, 'g')),
                             .legend = {{'g', AttributeFor(7, 0)}}}));
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_EQ(TheScreen().printForeground(), 7);
    EXPECT_EQ(TheScreen().printBackground(), 0);
  }
}

TEST_F(MainMenu, AfterACommandTheSameItemIsHighlighted) {
  // Colors, Esc in the colour menu: back on the bar with item 2.
  keys({"x", "x", keys::Right, keys::Enter, keys::Esc});
  RunUntilKeysRunOut();
  EXPECT_EQ(HighlightedItem(harness), 2);
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2);
}

TEST_F(MainMenu, HelpPagesOnF1FromTheBar) {
  keys({"x", "x", keys::F1});
  RunUntilKeysRunOut();
  EXPECT_TRUE(ScreenMatchesFile("placardo_help_over_the_menu_bar"));
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 3);
}

TEST_F(MainMenu, HelpPagesThenTheBarGoesOnUnchanged) {
  keys({"x", "x", keys::Right, keys::F1, keys::Esc, keys::Esc, keys::Esc, keys::Right});
  RunUntilKeysRunOut();
  EXPECT_EQ(HighlightedItem(harness), 3);
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2);
}

}  // namespace
