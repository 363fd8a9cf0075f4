#include "shell/colour_screen.h"

#include <array>
#include <string>

#include "colours/colour_pickers.h"
#include "platform/terminal/runtime.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "toolkit/cells.h"
#include "toolkit/line_editor.h"
#include "toolkit/menus.h"
#include "toolkit/windows.h"

namespace {

// 32 blanks, the label, blanks up to 78 characters.
std::string SampleLine(const std::string& label) {
  std::string line(32, ' ');
  line += label;
  line.resize(78, ' ');
  return line;
}

}  // namespace

void StoreColourChoice(ColourSetting& target, const ColourChoice& choice) {
  target.sequence = choice.sequence();
  target.foreground = choice.foregroundNumber;
  target.background = choice.backgroundNumber;
}

void showColourSamples() {
  static const std::array<const char*, 5> labels = {"BBS Name Color", "Banner Color", "Bulletin Color",
                                                    "Footer Color", "Frame  Color"};
  Screen& screen = TheScreen();
  const auto colours = ColoursInOrder(TheSettings());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // A hand-edited PLCOLOR.SET may hold any numbers; the sample keeps the
    // bits an attribute has room for (foreground with blink, background).
    screen.setPrintColour(colours[i]->foreground & 31, colours[i]->background & 7);
    screen.locate(18 + static_cast<int>(i), 2);
    screen.print(SampleLine(labels[i]));
  }
  NormalColours = TextColours{14, 1};
  screen.setPrintColour(14, 1);
}

void colourScreen() {
  const ScopedWindow panel(kColourPanel, ColourAttr(12, 0), 5, 0, 0);
  WindowTitle("[ Current Color Settings ]", 2);
  showColourSamples();

  MenuSpec menu;
  PlaceMenu(menu, {8, 22, 35, ColourAttr(15, 1), ColourAttr(0, 7), 4, 2});
  menu.title = "[ Color Selection ]";
  menu.items = {"BBS Name Color         ", "Banner Color           ", "Bulletin Color         ",
                "Footer Color           ", "Frame Color            "};
  const int picked = PullDownMenu(menu);

  if (picked >= 1 && picked <= 5) {
    ColourChoice choice;
    pickForeground(choice);
    pickBackground(choice);
    StoreColourChoice(*ColoursInOrder(TheSettings())[static_cast<std::size_t>(picked - 1)], choice);
    showColourSamples();
  }
  // Written on every way out, so the file always matches the colours in use.
  writeColourFile();
}
