#include "styleeditor/info_screens.h"

#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

namespace {

constexpr std::size_t kLetterWidth = 67;

std::string padded(std::string text) {
  text.resize(kLetterWidth, ' ');
  return text;
}

// The About and help windows share their frame and bottom title.
void openInfoWindow(const std::string& title) {
  MakeWindow(1, 1, 19, 80, ColourAttr(15, 3), 1, 0, 0);
  WindowTitle(title, 2);
  WindowTitle("[ Press Esc to Return ]", 5);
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
  openInfoWindow("\xAE Thank You! \xAF");
  const auto& letter = AboutLetter();
  for (int row = 1; row <= 10; ++row) WindowCentre(row, letter[static_cast<std::size_t>(row - 1)]);
  WindowCentre(12, letter[10]);
  WindowCentre(14, letter[11]);
  WaitForEsc();
  RemoveWindow();
}

void showHelp() {
  openInfoWindow("\xAE HELP! \xAF");
  WaitForEsc();
  RemoveWindow();
}
