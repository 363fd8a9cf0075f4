#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/keys/keycode.h"
#include "shell/main_screen.h"
#include "shell/text_screens.h"
#include "shell_fixture.h"
#include "support/screen_picture.h"
#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

namespace {

using HelpPages = ShellTest;

TEST_F(HelpPages, ThreePagesWithTheirLines) {
  // Each page in its window from row 8, column 10 (frame style 3, 15 on 2),
  // its shadow on the left and below; Esc turns to the next page.
  const std::map<char, int> kHelpLegend = {{'g', AttributeFor(15, 2)}, {'.', 0}, {'-', AttributeFor(7, 0)}};
  const std::vector<ScreenPicture> pages = {
      {.text =
           {
               "  ╓────────────────── >>> Main Menu Options <<< ──────────────────╖  ",
               "  ║                                                               ║  ",
               "  ║     Configure - Set Path\\Filename for display file.           ║  ",
               "  ║     Colors    - Select colors for display file.               ║  ",
               "  ║     Banner    - Enter your display file banner line.          ║  ",
               "  ║     Bulletin  - Using your editor, enter display's text.      ║  ",
               "  ║     Generate  - Select style and generate display file.       ║  ",
               "  ║                                                               ║  ",
               "  ║     Quit      - Exit to MS-DOS (confirmation required).       ║  ",
               "  ║                                                               ║  ",
               "  ╙─────────────────── { --More-- Press Esc } ────────────────────╜  ",
               "                                                                     ",
           },
       .attributes =
           {
               "--ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg--",
               "..ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg--",
               "..ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg--",
               "..ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg--",
               "..ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg--",
               "..ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg--",
               "..ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg--",
               "..ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg--",
               "..ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg--",
               "..ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg--",
               "..ggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg--",
               ".................................................................----",
           },
       .legend = kHelpLegend,
       .top = 8,
       .left = 8},
      {.text =
           {
               "  ╓──────────────>>> HELP WINDOW - Page 2 <<<────────────────╖       ",
               "  ║                                                          ║       ",
               "  ║     Use  the  cursor  keys (←  →)  to  choose a menu     ║       ",
               "  ║     option.  Press  Enter (◄─┘) for additional items     ║       ",
               "  ║     for you to make a selection from. If a pull-down     ║       ",
               "  ║     menu  is  displayed  for  you,  please  use  the     ║       ",
               "  ║     cursor up / down  keys (↑ ↓) to  navigate.  When     ║       ",
               "  ║     the   highlight  bar   is  on   your  selection,     ║       ",
               "  ║     press the Enter key (◄─┘) to activate selection.     ║       ",
               "  ║                                                          ║       ",
               "  ╙──────────────── [ --More-- Press Esc ] ──────────────────╜       ",
               "                                                                     ",
           },
       .attributes =
           {
               "--gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "............................................................---------",
           },
       .legend = kHelpLegend,
       .top = 8,
       .left = 8},
      {.text =
           {
               "  ╓──────────────>>> HELP WINDOW - Page 3 <<<────────────────╖       ",
               "  ║                                                          ║       ",
               "  ║ When entering information using Placardo's editor, the   ║       ",
               "  ║ following keys are active:                               ║       ",
               "  ║ Ctrl-END - Erase Line                                    ║       ",
               "  ║ Home     - Move to beginning of line                     ║       ",
               "  ║ End      - Move to end of line                           ║       ",
               "  ║ Ins      - Toggle Insert/Overwrite mode                  ║       ",
               "  ║ In Insert mode, default answers must be deleted to change║       ",
               "  ║                                                          ║       ",
               "  ╙─────────────── [ Last Page - Press Esc ] ────────────────╜       ",
               "                                                                     ",
           },
       .attributes =
           {
               "--gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "..gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg-------",
               "............................................................---------",
           },
       .legend = kHelpLegend,
       .top = 8,
       .left = 8},
  };
  for (std::size_t page = 0; page < pages.size(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    Harness h;
    for (std::size_t i = 0; i < page; ++i) h.keys({keys::Esc});
    EXPECT_THROW(showHelpPages(), ScriptExhausted);
    EXPECT_EQ(h.windowsWhenKeysRanOut(), 1);
    EXPECT_TRUE(ScreenShows(pages[page]));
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
