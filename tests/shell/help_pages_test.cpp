#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/keycode.h"
#include "shell/main_screen.h"
#include "shell/text_screens.h"
#include "shell_fixture.h"
#include "support/screen_file.h"
#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

namespace {

using HelpPages = ShellTest;

TEST_F(HelpPages, ThreePagesWithTheirLines) {
  // Each page in its window from row 8, column 10 (frame style 3, 15 on 2),
  // its shadow on the left and below; Esc turns to the next page.
  for (std::size_t page = 0; page < 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    Harness h;
    for (std::size_t i = 0; i < page; ++i) h.keys({keys::Esc});
    EXPECT_THROW(showHelpPages(), ScriptExhausted);
    EXPECT_EQ(h.windowsWhenKeysRanOut(), 1);
    EXPECT_TRUE(ScreenMatchesFile("placardo_help_page_" + std::to_string(page + 1),
                                  {.top = 8, .left = 8, .rows = 12, .columns = 69}));
  }
}

TEST_F(HelpPages, OnlyEscTurnsThePage) {
  keys({"x", keys::Enter, "q", keys::Esc, keys::Esc, keys::Esc});
  showHelpPages();
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(harness.keysLeft(), 0u);
}

TEST_F(HelpPages, F1InAnEntryFieldLeavesTheFieldAsItWas) {
  BindHotKey(keys::F1, showHelpPages);
  type("Hel");
  keys({keys::F1, keys::Esc, keys::Esc, keys::Esc});
  type("lo");
  keys({keys::Enter});
  bannerScreen();
  EXPECT_EQ(dir.read("PLACARDO.CFN"), "Hello\r\n> Placardo <\r\n");
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(HelpPages, ScreenUnderTheHelpIsPutBack) {
  BindHotKey(keys::F1, showHelpPages);
  type("abc");
  EXPECT_THROW(bannerScreen(), ScriptExhausted);
  const std::string before = harness.snapshot();
  Harness h;
  BindHotKey(keys::F1, showHelpPages);
  h.type("abc");
  h.keys({keys::F1, keys::Esc, keys::Esc, keys::Esc});
  EXPECT_THROW(bannerScreen(), ScriptExhausted);
  EXPECT_EQ(h.snapshot(), before);
}

}  // namespace
