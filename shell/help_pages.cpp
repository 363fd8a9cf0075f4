#include <string>
#include <vector>

#include "shell/main_screen.h"
#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

namespace {

struct HelpLine {
  int row;
  std::string text;
};

struct HelpPage {
  int width;
  std::string title;
  std::vector<HelpLine> lines;
  std::string bottom;
};

const std::string kLeftArrow = "\x1b";
const std::string kRightArrow = "\x1a";
const std::string kUpArrow = "\x18";
const std::string kDownArrow = "\x19";
// The Enter key's symbol: a left-pointing triangle and a bent line.
const std::string kEnterMark = "\x11\xc4\xd9";

const std::vector<HelpPage>& HelpPages() {
  static const std::vector<HelpPage> pages = {
      {65,
       " >>> Main Menu Options <<< ",
       {{2, "Configure - Set Path\\Filename for display file.     "},
        {3, "Colors    - Select colors for display file.         "},
        {4, "Banner    - Enter your display file banner line.    "},
        {5, "Bulletin  - Using your editor, enter display's text."},
        {6, "Generate  - Select style and generate display file. "},
        {8, "Quit      - Exit to MS-DOS (confirmation required). "}},
       " { --More-- Press Esc } "},
      {60,
       ">>> HELP WINDOW - Page 2 <<<",
       {{2, "Use  the  cursor  keys (" + kLeftArrow + "  " + kRightArrow + ")  to  choose a menu"},
        {3, "option.  Press  Enter (" + kEnterMark + ") for additional items"},
        {4, "for you to make a selection from. If a pull-down"},
        {5, "menu  is  displayed  for  you,  please  use  the"},
        {6, "cursor up / down  keys (" + kUpArrow + " " + kDownArrow + ") to  navigate.  When"},
        {7, "the   highlight  bar   is  on   your  selection,"},
        {8, "press the Enter key (" + kEnterMark + ") to activate selection."}},
       " [ --More-- Press Esc ] "},
      {60,
       ">>> HELP WINDOW - Page 3 <<<",
       {{2, "When entering information using Placardo's editor, the   "},
        {3, "following keys are active:                               "},
        {4, "Ctrl-END - Erase Line                                    "},
        {5, "Home     - Move to beginning of line                     "},
        {6, "End      - Move to end of line                           "},
        {7, "Ins      - Toggle Insert/Overwrite mode                  "},
        {8, "In Insert mode, default answers must be deleted to change"}},
       " [ Last Page - Press Esc ] "},
  };
  return pages;
}

}  // namespace

void showHelpPages() {
  for (const HelpPage& page : HelpPages()) {
    // Rows 8-18 from column 10, as wide as the page.
    const ScopedWindow window(WindowPlace{8, 10, 11, page.width}, ColourAttr(15, 2), 3, 1, 1);
    WindowTitle(page.title, 2);
    for (const HelpLine& line : page.lines) WindowCentre(line.row, line.text);
    WindowTitle(page.bottom, 5);
    WaitForEsc();
  }
}
