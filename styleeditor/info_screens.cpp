#include "styleeditor/info_screens.h"

#include <vector>

#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

namespace {

constexpr std::size_t kLetterWidth = 67;
// The help lines share one width so that they line up when centred; the
// window's interior is 78 columns wide.
constexpr std::size_t kGuideWidth = 76;

std::string padded(std::string text) {
  text.resize(kLetterWidth, ' ');
  return text;
}

// The About and help windows share their place, frame and bottom title.
constexpr WindowPlace kInfoWindow{1, 1, 19, 80};

ScopedWindow openInfoWindow(const std::string& title) {
  ScopedWindow window(kInfoWindow, ColourAttr(15, 3), 1, 0, 0);
  WindowTitle(title, 2);
  WindowTitle("[ Press Esc to Return ]", 5);
  return window;
}

}  // namespace

const std::array<std::string, 12>& AboutLetter() {
  static const std::array<std::string, 12> letter = {
      padded("Dear SysOp,"),
      padded(""),
      padded("Thank you for giving Borduro a home on your board. It was made for"),
      padded("the nights when a bulletin deserves better than a plain box: pick"),
      padded("your corners, lines and colours here, save the style, and Placardo"),
      padded("will wrap your news in it for every caller who logs on."),
      padded(""),
      padded("Up to five frames can nest inside one another. Press F2 at any time"),
      padded("for the character chart, and try a few styles on the blackboard."),
      padded("May your lines stay busy and your callers keep coming back."),
      padded("Happy framing!"),
      padded("            -- the VixoStyle Border Works crew"),
  };
  return letter;
}

void showAbout() {
  const ScopedWindow window = openInfoWindow("\xAE Thank You! \xAF");
  const auto& letter = AboutLetter();
  for (int row = 1; row <= 10; ++row) WindowCentre(row, letter[static_cast<std::size_t>(row - 1)]);
  WindowCentre(12, letter[10]);
  WindowCentre(14, letter[11]);
  WaitForEsc();
}

const std::vector<std::string>& HelpGuide() {
  static const std::vector<std::string> guide = [] {
    std::vector<std::string> lines = {
        "Borduro designs frame styles for Placardo's list of External Styles.",
        "",
        "1. Create Style, then the number of frames: 1 to 5, one inside the other.",
        "2. The style's name: up to 8 letters; NAME.STY is made in this folder.",
        "3. Each frame, the outer one first, takes eight character numbers: the",
        "   corners, the top and bottom lines, the left and right sides (0 to 255,",
        "   not 34). F2 shows the chart of the characters with their numbers; the",
        "   drawing beside the fields shows every frame entered so far. Answer N",
        "   to \"Make Changes?\" to go on to the next frame, Y to enter it again.",
        "4. The blackboard shows the style: in each frame's menu choose an element",
        "   (or the Text Color) and give it a foreground and a background; Frame n",
        "   goes to another frame, and End, in the last frame's menu, finishes.",
        "5. Modify Frame goes back to the numbers; Save It writes NAME.STY.",
        "",
        "Menus: the cursor keys and Enter; Esc goes back. Fields: Home, End, Left,",
        "Right, Del, Backspace; Ins switches insert and overwrite; Ctrl-End erases",
        "the field. F1 shows this help and F2 the chart, wherever you are.",
    };
    for (std::string& line : lines) line.resize(kGuideWidth, ' ');
    return lines;
  }();
  return guide;
}

void showHelp() {
  const ScopedWindow window = openInfoWindow("\xAE HELP! \xAF");
  const auto& guide = HelpGuide();
  for (std::size_t line = 0; line < guide.size(); ++line)
    WindowCentre(static_cast<int>(line) + 1, guide[line]);
  WaitForEsc();
}
