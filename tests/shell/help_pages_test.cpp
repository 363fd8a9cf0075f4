#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/keycode.h"
#include "shell/main_screen.h"
#include "shell/text_screens.h"
#include "shell_fixture.h"
#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

namespace {

using HelpPages = ShellTest;

struct PageCase {
  int escapesBefore;
  int rightColumn;  // of the window's frame
  std::string title;
  std::vector<std::pair<int, std::string>> lines;  // screen row, cp437 text
  std::string bottom;
};

TEST_F(HelpPages, ThreePagesWithTheirLines) {
  const std::vector<PageCase> pages = {
      {0,
       74,
       " >>> Main Menu Options <<< ",
       {{10, "Configure - Set Path\\Filename for display file.     "},
        {11, "Colors    - Select colors for display file.         "},
        {12, "Banner    - Enter your display file banner line.    "},
        {13, "Bulletin  - Using your editor, enter display's text."},
        {14, "Generate  - Select style and generate display file. "},
        {16, "Quit      - Exit to MS-DOS (confirmation required). "}},
       " { --More-- Press Esc } "},
      {1,
       69,
       ">>> HELP WINDOW - Page 2 <<<",
       {{10, "Use  the  cursor  keys (\x1b  \x1a)  to  choose a menu"},
        {11, "option.  Press  Enter (\x11\xc4\xd9) for additional items"},
        {12, "for you to make a selection from. If a pull-down"},
        {13, "menu  is  displayed  for  you,  please  use  the"},
        {14, "cursor up / down  keys (\x18 \x19) to  navigate.  When"},
        {15, "the   highlight  bar   is  on   your  selection,"},
        {16, "press the Enter key (\x11\xc4\xd9) to activate selection."}},
       " [ --More-- Press Esc ] "},
      {2,
       69,
       ">>> HELP WINDOW - Page 3 <<<",
       {{10, "When entering information using Placardo's editor, the   "},
        {11, "following keys are active:                               "},
        {12, "Ctrl-END - Erase Line                                    "},
        {13, "Home     - Move to beginning of line                     "},
        {14, "End      - Move to end of line                           "},
        {15, "Ins      - Toggle Insert/Overwrite mode                  "},
        {16, "In Insert mode, default answers must be deleted to change"}},
       " [ Last Page - Press Esc ] "},
  };
  for (const PageCase& page : pages) {
    Harness h;
    for (int i = 0; i < page.escapesBefore; ++i) h.keys({keys::Esc});
    EXPECT_THROW(showHelpPages(), ScriptExhausted);
    EXPECT_EQ(h.windowsWhenKeysRanOut(), 1);
    EXPECT_NE(h.bytes(8, 1, 80).find(page.title), std::string::npos) << page.title;
    EXPECT_NE(h.bytes(18, 1, 80).find(page.bottom), std::string::npos) << page.bottom;
    for (const auto& [row, text] : page.lines) {
      // Between the side borders: blanks, the line, blanks, centred to
      // within one column.
      const std::string inside = h.bytes(row, 11, page.rightColumn - 11);
      const std::size_t at = inside.find(text);
      ASSERT_NE(at, std::string::npos) << page.title << " row " << row;
      const std::size_t after = inside.size() - at - text.size();
      EXPECT_EQ(inside.substr(0, at) + inside.substr(at + text.size()), std::string(at + after, ' ')) << row;
      EXPECT_LE(at > after ? at - after : after - at, 1u) << page.title << " row " << row;
    }
    EXPECT_EQ(h.bytes(page.lines.front().first - 1, 11, page.rightColumn - 11),
              std::string(static_cast<std::size_t>(page.rightColumn - 11), ' '));
    EXPECT_EQ(h.character(8, 10), 214);  // frame style 3
    EXPECT_EQ(h.character(18, page.rightColumn), 189);
    EXPECT_EQ(h.attr(12, 11), AttributeFor(15, 2));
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
