#include "toolkit/menus.h"

#include <gtest/gtest.h>

#include "platform/terminal/runtime.h"
#include "support/harness.h"
#include "support/screen_file.h"
#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

namespace {

MenuSpec ThreeItems() {
  MenuSpec menu;
  menu.top = 5;
  menu.left = 10;
  menu.width = 20;
  menu.items = {"One  ", "Two  ", "Three"};
  menu.title = "[ Pick ]";
  menu.attr = 0x1F;
  menu.highlightAttr = 0x5F;
  menu.frameStyle = 3;
  menu.shadowSide = 2;
  menu.explode = 1;
  return menu;
}

}  // namespace

TEST(PullDownMenu, MovesWrapsAndChooses) {
  struct Case {
    const char* name;
    int choice;
    int initialChoice;
    std::vector<KeyCode> keys;
    int expected;
  };
  const Case cases[] = {
      {"down wraps from 3 to 1", 3, 0, {keys::Down}, 1},
      {"up wraps from 1 to 3", 1, 0, {keys::Up}, 3},
      {"typed P moves down", 1, 0, {"P"}, 2},
      {"typed H moves up", 2, 0, {"H"}, 1},
      {"right and left move too", 1, 0, {keys::Right, keys::Right, keys::Left}, 2},
      {"number pad 2 6 + forward", 1, 0, {"2", "6", "+"}, 1},
      {"number pad 8 4 - back", 1, 0, {"8", "4", "-"}, 1},
      {"other keys do nothing", 2, 0, {"x", keys::Tab, keys::PgDn}, 2},
      // Alt-X, Alt-M, Alt-., Alt-\ and Alt-] reduce to "-", "2", "4", "+" and Esc.
      {"alt keys do nothing",
       2,
       0,
       {keys::Extended(45), keys::Extended(50), keys::Extended(52), keys::Extended(43), keys::Extended(27)},
       2},
      {"unbound function keys do nothing",
       2,
       0,
       {keys::Extended(133), keys::Extended(84), keys::Extended(152)},
       2},
      {"initial choice when choice is 0", 0, 3, {}, 3},
      {"item 1 when both are 0", 0, 0, {}, 1},
      {"a non-zero choice stays", 2, 1, {}, 2},
  };
  for (const Case& c : cases) {
    Harness harness;
    MenuSpec menu = ThreeItems();
    menu.choice = c.choice;
    menu.initialChoice = c.initialChoice;
    for (const KeyCode& key : c.keys) harness.keys({key});
    harness.keys({keys::Enter});
    EXPECT_EQ(PullDownMenu(menu), c.expected) << c.name;
    EXPECT_EQ(menu.choice, c.expected) << c.name;
    EXPECT_EQ(OpenWindowCount(), 0) << c.name;
  }
}

TEST(PullDownMenu, EscGivesZeroAndRemovesTheWindow) {
  Harness harness;
  PutText(6, 12, "underneath", 0x2E);
  const Screen before = TheScreen();
  MenuSpec menu = ThreeItems();
  menu.choice = 2;
  harness.keys({keys::Down, keys::Esc});
  EXPECT_EQ(PullDownMenu(menu), 0);
  EXPECT_EQ(menu.choice, 0);
  EXPECT_EQ(TheScreen().cells(), before.cells());
}

TEST(PullDownMenu, DrawsItemsTitleAndTheBar) {
  Harness harness;
  MenuSpec menu = ThreeItems();
  menu.choice = 2;
  menu.initialChoice = 1;
  EXPECT_THROW(PullDownMenu(menu), ScriptExhausted);
  // Window rows 5-9 and columns 10-29 with its shadow on the right; the
  // title centred between columns 10 and 29, the items between 10 and 30;
  // the bar on item 2 between the borders.
  EXPECT_TRUE(ScreenMatchesFile("toolkit_pull_down_menu", {.top = 4, .left = 9, .rows = 7, .columns = 24}));
}

TEST(TitleBox, TooFlatBuzzesAndDrawsNothing) {
  Harness harness;
  const Screen before = TheScreen();
  const DrawnTitleBox flat = TitleBox(1, 1, 1, 80, 15, 1, "x");
  const DrawnTitleBox narrow = TitleBox(1, 5, 3, 6, 15, 1, "x");
  EXPECT_EQ(harness.soundNames(), (std::vector<std::string>{"buzz", "buzz"}));
  EXPECT_EQ(TheScreen().cells(), before.cells());
  EXPECT_FALSE(flat.drawn);
  EXPECT_FALSE(narrow.drawn);
  EXPECT_EQ(flat.title, "x");
}

TEST(TitleBox, ThreeLineBarAcrossTheScreen) {
  Harness harness;
  TheScreen().locate(10, 10);
  TheScreen().setPrintColour(2, 0);
  EXPECT_TRUE(TitleBox(1, 1, 3, 80, 15, 1, "").drawn);
  // The box in 15 on 1 over rows 1-3, the screen below it as it was.
  EXPECT_TRUE(ScreenMatchesFile("toolkit_title_bar", {.top = 1, .left = 1, .rows = 4, .columns = 80}));
  EXPECT_EQ(TheScreen().cursorRow(), 10);
  EXPECT_EQ(TheScreen().cursorColumn(), 10);
  EXPECT_EQ(TheScreen().printForeground(), 2);
  EXPECT_EQ(TheScreen().printBackground(), 0);
}

TEST(TitleBox, BracketedTitleCentredOnTheScreenWidth) {
  Harness harness;
  EXPECT_EQ(TitleBox(1, 1, 3, 60, 14, 1, " Placardo! ").title, "[  Placardo!  ]");
  EXPECT_EQ(harness.text(1, 34, 15), "[  Placardo!  ]");
  EXPECT_EQ(harness.text(1, 33, 1), "═");
  EXPECT_EQ(harness.attr(1, 34), ColourAttr(14, 1));
  const std::string tooLong(10, 't');
  // At most 13 - 1 - 3 = 9 characters.
  EXPECT_EQ(TitleBox(5, 1, 7, 13, 14, 1, tooLong).title, tooLong);
  EXPECT_EQ(harness.text(5, 1, 13), "╔═══════════╗");
}

TEST(TitleBox, MonochromeDisplayBracketsButDoesNotPrintTheTitle) {
  Harness harness;
  harness.backend().setColours(false);
  TheScreen().setPrintColour(3, 0);
  EXPECT_EQ(TitleBox(1, 1, 3, 80, 14, 1, " Placardo! ").title, "[  Placardo!  ]");
  EXPECT_EQ(harness.text(1, 34, 3), "═══");
  EXPECT_EQ(TheScreen().printForeground(), 3);
}

TEST(TitleBox, ClampsCoordinatesAndColours) {
  struct Case {
    int fg, bg, fgAfter, bgAfter;
    std::uint8_t attr;
  };
  for (const Case& c : {Case{-3, 9, 0, 1, 0x10}, Case{40, 2, 8, 2, 0x28}, Case{20, 1, 20, 1, 0x94},
                        Case{7, -1, 7, 0, 0x07}}) {
    Harness harness;
    // Corners swapped and column 85 clamped to 80.
    const DrawnTitleBox drawn = TitleBox(25, 85, 23, 70, c.fg, c.bg, "");
    EXPECT_EQ(drawn.foreground, c.fgAfter);
    EXPECT_EQ(drawn.background, c.bgAfter);
    EXPECT_EQ(harness.text(23, 70, 11), "╔═════════╗");
    EXPECT_EQ(harness.text(25, 70, 11), "╚═════════╝");
    EXPECT_EQ(harness.attr(23, 70), c.attr);
    EXPECT_EQ(harness.attr(24, 75), c.attr);
  }
}

TEST(RevealText, OpensFromTheMiddle) {
  Harness harness;
  std::string text = "Configure Menu, DOS Shell, Directory options.";
  ASSERT_EQ(text.size(), 45u);
  RevealText(24, 1, 80, 14, 1, text);
  EXPECT_EQ(text.size(), 46u);
  EXPECT_EQ(harness.text(24, 17, 46), text);
  EXPECT_EQ(harness.text(24, 16, 1), " ");
  EXPECT_EQ(harness.attr(24, 16), 7);
  EXPECT_EQ(harness.attr(24, 17), ColourAttr(14, 1));
  EXPECT_EQ(harness.attr(24, 62), ColourAttr(14, 1));
  EXPECT_EQ(harness.attr(24, 63), 7);
  RevealText(24, 1, 80, 14, 1, text);
  EXPECT_EQ(text.size(), 46u);
  const std::string fixed = "odd";
  RevealText(2, 1, 80, 14, 1, fixed);
  EXPECT_EQ(fixed, "odd");
  EXPECT_EQ(harness.text(2, 38, 4), "odd ");
}

TEST(TitleBox, TitleColumnRoundsHalvesToTheEvenNeighbour) {
  struct Case {
    std::string title;
    int column;  // (82 - bracketed length) / 2, halves to even
  };
  for (const Case& c :
       {Case{"abc", 38}, Case{"abcde", 36}, Case{"ab", 38}, Case{" Placardo! ", 34}, Case{"abcdefghi", 34}}) {
    Harness harness;
    const std::string title = TitleBox(1, 1, 3, 80, 15, 1, c.title).title;
    EXPECT_EQ(harness.text(1, c.column, static_cast<int>(title.size())), title) << c.title;
    EXPECT_EQ(harness.text(1, c.column - 1, 1), "═") << c.title;
  }
}
