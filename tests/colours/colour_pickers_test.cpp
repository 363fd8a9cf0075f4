#include "colours/colour_pickers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colours/ansi_fragments.h"
#include "platform/keys/keycode.h"
#include "support/harness.h"
#include "support/screen_file.h"
#include "toolkit/windows.h"

namespace {

// Moves the bar down (n - 1) times from item 1 and takes item n.
void Choose(Harness& harness, int item) {
  for (int i = 1; i < item; ++i) harness.keys({keys::Down});
  harness.keys({keys::Enter});
}

struct ForegroundCase {
  int family;
  int shade;
  const char* code;
  int number;
};

class ForegroundTable : public ::testing::TestWithParam<ForegroundCase> {};

TEST_P(ForegroundTable, ShadeGivesCodeAndNumber) {
  const auto& c = GetParam();
  Harness harness;
  SetColourPickerVariant(ColourPickerVariant::Placardo);
  Choose(harness, c.family);
  Choose(harness, c.shade);
  ColourChoice choice;
  pickForeground(choice);
  EXPECT_EQ(choice.foregroundCode, c.code);
  EXPECT_EQ(choice.foregroundNumber, c.number);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(harness.keysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryShade, ForegroundTable,
    ::testing::Values(ForegroundCase{1, 1, "[0;34;", 1}, ForegroundCase{1, 2, "[0;1;34;", 9},
                      ForegroundCase{1, 3, "[0;1;5;34;", 17}, ForegroundCase{2, 1, "[0;32;", 2},
                      ForegroundCase{2, 2, "[0;1;32;", 10}, ForegroundCase{2, 3, "[0;1;5;32;", 18},
                      ForegroundCase{3, 1, "[0;36;", 3}, ForegroundCase{3, 2, "[0;1;36;", 11},
                      ForegroundCase{3, 3, "[0;1;5;36;", 19}, ForegroundCase{4, 1, "[0;31;", 4},
                      ForegroundCase{4, 2, "[0;1;31;", 12}, ForegroundCase{4, 3, "[0;1;5;31;", 20},
                      ForegroundCase{5, 1, "[0;35;", 5}, ForegroundCase{5, 2, "[0;1;35;", 13},
                      ForegroundCase{5, 3, "[0;1;5;35;", 21}, ForegroundCase{6, 1, "[0;33;", 6},
                      ForegroundCase{6, 2, "[0;5;33;", 22}, ForegroundCase{6, 3, "[0;1;33;", 14},
                      ForegroundCase{6, 4, "[0;1;5;33;", 30}, ForegroundCase{7, 1, "[0;37;", 7},
                      ForegroundCase{7, 2, "[0;1;37;", 15}, ForegroundCase{7, 3, "[0;1;5;37;", 31},
                      ForegroundCase{8, 1, "[0;30;", 0}, ForegroundCase{8, 2, "[0;5;30;", 16},
                      ForegroundCase{8, 3, "[0;1;30;", 8}, ForegroundCase{8, 4, "[0;5;1;30;", 24}));

TEST(ForegroundPicker, BorduroBlackUsesTheBoldCode) {
  struct Case {
    KeyCode shadeKey;
    const char* code;
    int number;
  };
  const std::vector<Case> cases = {
      {keys::Enter, "[0;1;30;", 0}, {keys::Esc, "[0;1;30;", 0}, {keys::Down, "[0;1;5;30;", 16}};
  for (const auto& c : cases) {
    Harness harness;
    SetColourPickerVariant(ColourPickerVariant::Borduro);
    Choose(harness, 8);
    harness.keys({c.shadeKey});
    if (c.shadeKey == keys::Down) harness.keys({keys::Enter});
    ColourChoice choice;
    pickForeground(choice);
    EXPECT_EQ(choice.foregroundCode, c.code);
    EXPECT_EQ(choice.foregroundNumber, c.number);
    SetColourPickerVariant(ColourPickerVariant::Placardo);
  }
}

TEST(ForegroundPicker, EscInTheColourMenuShowsItAgain) {
  Harness harness;
  harness.keys({keys::Esc, keys::Esc});
  Choose(harness, 2);
  Choose(harness, 2);
  ColourChoice choice;
  pickForeground(choice);
  EXPECT_EQ(choice.foregroundCode, "[0;1;32;");
  EXPECT_EQ(choice.foregroundNumber, 10);
}

TEST(ForegroundPicker, EscInBlackShadesGivesBlack) {
  Harness harness;
  Choose(harness, 8);
  harness.keys({keys::Esc});
  ColourChoice choice;
  pickForeground(choice);
  EXPECT_EQ(choice.foregroundCode, "[0;30;");
  EXPECT_EQ(choice.foregroundNumber, 0);
}

TEST(ForegroundPicker, EscInAnotherShadeMenuGoesBackToTheColours) {
  Harness harness;
  Choose(harness, 4);         // RED
  harness.keys({keys::Esc});  // no red shade: the colour menu returns
  Choose(harness, 1);         // BLUE
  Choose(harness, 3);         // BLUE - Blink
  ColourChoice choice;
  pickForeground(choice);
  EXPECT_EQ(choice.foregroundCode, "[0;1;5;34;");
  EXPECT_EQ(choice.foregroundNumber, 17);
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST(BackgroundPicker, EveryEntryAndEsc) {
  const std::vector<std::pair<const char*, int>> expected = {{"44m", 1}, {"42m", 2}, {"46m", 3}, {"41m", 4},
                                                             {"45m", 5}, {"43m", 6}, {"47m", 7}, {"40m", 0}};
  for (int item = 1; item <= 8; ++item) {
    Harness harness;
    Choose(harness, item);
    ColourChoice choice;
    pickBackground(choice);
    EXPECT_EQ(choice.backgroundCode, expected[static_cast<std::size_t>(item - 1)].first) << item;
    EXPECT_EQ(choice.backgroundNumber, expected[static_cast<std::size_t>(item - 1)].second) << item;
  }
  Harness harness;
  harness.keys({keys::Esc});
  ColourChoice choice;
  choice.backgroundCode = "44m";
  choice.backgroundNumber = 1;
  pickBackground(choice);
  EXPECT_EQ(choice.backgroundCode, "40m");
  EXPECT_EQ(choice.backgroundNumber, 0);
}

TEST(ColourChoice, SequenceJoinsEscapeAndBothCodes) {
  ColourChoice choice;
  choice.foregroundCode = "[0;1;37;";
  choice.backgroundCode = "44m";
  EXPECT_EQ(choice.sequence(), "\x1b[0;1;37;44m");
}

// The menus as they stand on the screen while the user chooses: the
// foreground list, then the yellow shades, then the background list.
TEST(PickerMenus, GeometryTitlesAndColours) {
  Harness harness;
  // The script runs out while the menu waits, so the menu stays on screen.
  ColourChoice choice;
  EXPECT_THROW(pickForeground(choice), ScriptExhausted);
  // Window top 5, left 5, 10 rows, width 15, frame style 3 (double sides);
  // the title centred on the top border.
  EXPECT_EQ(harness.attr(6, 6), 0x5E);  // highlighted item 1: 14 on 5
  EXPECT_EQ(harness.attr(7, 6), 0x1F);  // other items: 15 on 1
  EXPECT_TRUE(ScreenMatchesFile("colours_foreground_menu", {.top = 4, .left = 4, .rows = 12, .columns = 18}));
}

TEST(PickerMenus, ShadeAndBackgroundMenus) {
  {
    Harness harness;
    Choose(harness, 6);
    ColourChoice choice;
    EXPECT_THROW(pickForeground(choice), ScriptExhausted);
    // Width 30: items centred between columns 5 and 35.
    EXPECT_EQ(harness.attr(6, 6), 0x1E);  // highlight 14 on 1
    EXPECT_EQ(harness.attr(7, 6), 0x5F);  // items 15 on 5
    EXPECT_TRUE(ScreenMatchesFile("colours_shade_menu", {.top = 4, .left = 4, .rows = 8, .columns = 34}));
  }
  {
    Harness harness;
    ColourChoice choice;
    EXPECT_THROW(pickBackground(choice), ScriptExhausted);
    EXPECT_EQ(harness.attr(6, 6), 0x1E);
    EXPECT_EQ(harness.attr(7, 6), 0x5F);
    EXPECT_TRUE(ScreenMatchesFile("colours_background_menu", {.top = 4, .left = 4, .rows = 12, .columns = 18}));
  }
}

}  // namespace
