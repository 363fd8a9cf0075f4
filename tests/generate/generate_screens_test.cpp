// The windows and menus of the Generate command on the screen, the ways out
// with Esc, and the banner and footer questions.

#include <string>

#include "generate_fixture.h"
#include "shell/generate_display.h"
#include "support/screen_file.h"
#include "toolkit/windows.h"

namespace {

const int kMenuAttr = AttributeFor(14, 1);
const int kBarAttr = AttributeFor(15, 5);

}  // namespace

using GenerateScreens = GenerateTest;

TEST_F(GenerateScreens, TheStyleMenuHasTheCommonMenuGeometry) {
  chooseTheText();
  EXPECT_THROW(GenerateDisplay(), ScriptExhausted);
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 1);
  EXPECT_NE(harness.bytes(3, 48, 28).find("[ STYLE ]"), std::string::npos);
  EXPECT_NE(harness.bytes(4, 49, 26).find("Internal Styles"), std::string::npos);
  EXPECT_NE(harness.bytes(5, 49, 26).find("External Styles"), std::string::npos);
  for (int col = 49; col <= 74; ++col) EXPECT_EQ(harness.attr(4, col), kBarAttr) << col;
  EXPECT_EQ(harness.attr(5, 49), kMenuAttr);
  EXPECT_EQ(harness.attr(3, 48), kMenuAttr);
  EXPECT_EQ(harness.attr(6, 75), kMenuAttr) << "bottom right corner of the 4-row window";
  EXPECT_NE(harness.attr(7, 49), kMenuAttr) << "nothing below the window but its shadow";
}

TEST_F(GenerateScreens, TheWriteModeMenuKeepsTheTitleOfTheStyleList) {
  chooseTheText();
  pick(1);
  acceptInternalQuestions();
  pick(3);
  EXPECT_THROW(GenerateDisplay(), ScriptExhausted);
  EXPECT_NE(harness.bytes(3, 48, 28).find("[ STYLE ]"), std::string::npos);
  EXPECT_NE(harness.bytes(4, 49, 26).find("Overwrite Old Display"), std::string::npos);
  EXPECT_NE(harness.bytes(5, 49, 26).find("Add to Current Display"), std::string::npos);
  EXPECT_EQ(harness.attr(4, 49), kBarAttr);
}

TEST_F(GenerateScreens, TheTitleFrameMenuListsItsSevenFrames) {
  chooseTheText();
  pick(1);
  acceptInternalQuestions();
  pick(3);
  pick(1);
  EXPECT_THROW(GenerateDisplay(), ScriptExhausted);
  EXPECT_NE(harness.bytes(3, 48, 28).find("TITLE FRAME"), std::string::npos);
  const char* items[] = {"Flare  Box   ",    "Single Box   ",          "Double Box   ", "Thick  Box   ",
                         "\xB0      Box   ", "\x11\xCD\x10    Box   ", "None         "};
  for (int i = 0; i < 7; ++i) EXPECT_NE(harness.bytes(4 + i, 49, 26).find(items[i]), std::string::npos) << i;
  EXPECT_EQ(harness.attr(11, 49), kMenuAttr);
}

TEST_F(GenerateScreens, TheStyleListShowsTheFourteenStyles) {
  chooseTheText();
  pick(1);
  acceptInternalQuestions();
  EXPECT_THROW(GenerateDisplay(), ScriptExhausted);
  EXPECT_NE(harness.bytes(4, 49, 26).find("Block       -79"), std::string::npos);
  EXPECT_NE(harness.bytes(8, 49, 26).find("Single      -75"), std::string::npos);
  EXPECT_NE(harness.bytes(17, 49, 26).find("Arrow       -79"), std::string::npos);
  EXPECT_EQ(harness.attr(18, 49), kMenuAttr) << "bottom border";
}

TEST_F(GenerateScreens, ThePathWindowOffersTheThreePaths) {
  chooseTheText();
  pick(1);
  keys({keys::Enter});
  EXPECT_THROW(GenerateDisplay(), ScriptExhausted);  // in the MONO field
  EXPECT_EQ(harness.attr(8, 20), AttributeFor(15, 5));
  EXPECT_EQ(harness.attr(7, 26), AttributeFor(14, 5));
  EXPECT_TRUE(ScreenMatchesFile("placardo_display_paths_window"));
}

TEST_F(GenerateScreens, TheBannerQuestionShowsTheCurrentBanner) {
  chooseTheText();
  pick(1);
  keys({keys::Enter, keys::Enter, keys::Enter});
  EXPECT_THROW(GenerateDisplay(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_banner_question"));
  EXPECT_EQ(harness.attr(6, 6), AttributeFor(15, 1));
}

TEST_F(GenerateScreens, ExternalStylesAskForTheAnsiPathOnly) {
  chooseTheText();
  pick(2);
  EXPECT_THROW(GenerateDisplay(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_external_style_path_window"));
}

TEST_F(GenerateScreens, LowerCaseYRunsTheBannerAndFooterScreens) {
  chooseTheText();
  pick(1);
  keys({keys::Enter, keys::Enter, keys::Enter});
  keys({"y", keys::Enter});
  type("Fresh News");
  keys({keys::Enter});
  keys({"y", keys::Enter});
  type(" ");  // a single blank: no footer
  keys({keys::Enter});
  pick(5);
  pick(1);
  pick(2);
  GenerateDisplay();
  EXPECT_EQ(harness.keysLeft(), 0u);
  EXPECT_EQ(dir.read("PLACARDO.CFN"), "Fresh News\r\n \r\n");
  const DisplayBytes written = outputFiles();
  const std::string bannerRow =
      "\r\n" + std::string(30, ' ') + " \xAE\xAE- Fresh News -\xAF\xAF " + std::string(29, ' ') + "\r\n";
  EXPECT_NE(written.mono.find(bannerRow), std::string::npos);
  EXPECT_EQ(written.ansi.find("\x1b[0;37;40m"), std::string::npos) << "no footer row";
  const std::string rule = std::string(79, '=') + "\r\n";
  EXPECT_EQ(written.text.substr(written.text.size() - 2 * rule.size()), rule + rule);
}

// Every way out with Esc, and an empty style slot, leaves the display files
// as they were and every window closed.
enum class WayOut {
  StyleKindMenu,
  InternalStyleList,
  WriteModeMenu,
  ExternalStyleList,
  NullSlot,
  EmptySlot,
  SelectMenu
};

class EscapeFromGenerate : public GenerateTest, public ::testing::WithParamInterface<WayOut> {
 protected:
  void keysUpToTheWayOut(WayOut way) {
    chooseTheText();
    if (way == WayOut::StyleKindMenu) return keys({keys::Esc});
    const bool internal = way == WayOut::InternalStyleList || way == WayOut::WriteModeMenu;
    pick(internal ? 1 : 2);
    if (internal) {
      acceptInternalQuestions();
    } else {
      keys({keys::Enter, keys::Enter, keys::Enter});
    }
    switch (way) {
      case WayOut::WriteModeMenu:
        pick(9);
        break;
      case WayOut::NullSlot:
        return pick(1);
      case WayOut::EmptySlot:
        return pick(2);
      case WayOut::SelectMenu:
        pick(3);
        break;
      default:
        break;
    }
    keys({keys::Esc});
  }
};

TEST_P(EscapeFromGenerate, WritesNothing) {
  std::string list = "\"<NULL>\"\r\n\"\"\r\n\"FRAMES\"\r\n";
  for (int slot = 4; slot <= 20; ++slot) list += "\"<NULL>\"\r\n";
  dir.write("PLSTYLE.CFG", list);
  dir.write("FRAMES.STY", "1\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n\"\"\r\n");
  writeOldDisplays("old display\r\n");
  keysUpToTheWayOut(GetParam());
  GenerateDisplay();
  EXPECT_EQ(harness.keysLeft(), 0u);
  EXPECT_EQ(OpenWindowCount(), 0);
  const DisplayBytes after = outputFiles();
  EXPECT_EQ(after.ansi, "old display\r\n");
  EXPECT_EQ(after.mono, "old display\r\n");
  EXPECT_EQ(after.text, "old display\r\n");
}

INSTANTIATE_TEST_SUITE_P(Menus, EscapeFromGenerate,
                         ::testing::Values(WayOut::StyleKindMenu, WayOut::InternalStyleList,
                                           WayOut::WriteModeMenu, WayOut::ExternalStyleList, WayOut::NullSlot,
                                           WayOut::EmptySlot, WayOut::SelectMenu));
