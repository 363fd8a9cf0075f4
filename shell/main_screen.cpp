#include "shell/main_screen.h"

#include <array>
#include <functional>
#include <string>

#include "platform/keys/keycode.h"
#include "platform/terminal/runtime.h"
#include "shell/colour_screen.h"
#include "shell/configure_screens.h"
#include "shell/generate_display.h"
#include "shell/placardo_run.h"
#include "shell/text_screens.h"
#include "shell/version.h"
#include "toolkit/cells.h"
#include "toolkit/console.h"
#include "toolkit/keyboard.h"
#include "toolkit/menus.h"
#include "toolkit/sounds.h"
#include "toolkit/windows.h"

namespace {

struct BarCommand {
  const char* label;
  int labelColumn;
  int boxLeft;
  int boxWidth;
  const char* boxText;
  const char* description;
  void (*run)();
};

const std::array<BarCommand, 6>& CommandTable() {
  static const std::array<BarCommand, 6> table = {{
      {"Config", 3, 2, 8, "CONFIG", "Configure Menu, DOS Shell, Directory options.", configureMenu},
      {"Colors", 17, 16, 8, "COLORS", "Use this option to select the colors for your display file.",
       colourScreen},
      {"Banner", 32, 30, 10, "BANNER", "Here you can set the banner of your choice.", bannerScreen},
      {"Bulletin", 46, 45, 10, "BULLETIN", "This option allows you to enter your bulletin info.",
       bulletinCommand},
      {"Generate", 60, 59, 10, "GENERATE", "This will generate your display file.", GenerateDisplay},
      {"Quit", 75, 74, 6, "QUIT", "This option will return you to your operating system.", quitDialogue},
  }};
  return table;
}

// Row 25 between "F1 = Help" and the typing-mode mark at column 76.
constexpr const char* kBottomLine = "Placardo! - framed bulletins for your callers";

// The two title windows of every (re)start, one over the other.
constexpr WindowPlace kTitleWindow{8, 10, 10, 60};
constexpr WindowPlace kVersionWindow{11, 18, 3, 45};

ScopedWindow OpenColourPanel() {
  ScopedWindow panel(kColourPanel, ColourAttr(15, 0), 2, 0, 0);
  WindowTitle("[ Current Color Settings ]", 2);
  showColourSamples();
  return panel;
}

// The boxed current item over the bar's rows 1-3 and its description on row
// 24, until a key is read; the box goes before the key is acted on.
KeyCode ReadKeyOnTheBar() {
  const BarCommand& command = CommandTable()[static_cast<std::size_t>(CurrentMenuItem() - 1)];
  TheScreen().setPrintColour(15, 5);
  const ScopedWindow box(WindowPlace{1, command.boxLeft, 3, command.boxWidth}, ColourAttr(15, 5), 1, 0, 0);
  WindowCentre(1, command.boxText);
  PrintAt(24, 1, 14, 1, std::string(80, ' '));
  RevealText(24, 1, 80, 14, 1, std::string(command.description));
  return WaitKey();
}

int Wrapped(int item) {
  if (item < 1) return 6;
  if (item > 6) return 1;
  return item;
}

}  // namespace

void drawMainScreen(bool withTone) {
  Screen& screen = TheScreen();
  screen.setPrintColour(15, 3);
  screen.clear();
  PrintAt(24, 1, 15, 1, std::string(80, ' '));
  // The last row is filled without a line break: the screen must not scroll.
  PrintAt(25, 1, 15, 1, std::string(80, ' '));
  PrintAt(25, 1, 14, 1, "F1 = Help");
  screen.locate(1, 1);
  screen.setCursorVisible(false);
  RevealText(25, 1, 80, 14, 1, std::string(kBottomLine));
  TitleBox(1, 1, 3, 80, 15, 1, "");
  if (withTone) Chirp(1);
  for (const BarCommand& command : CommandTable()) PrintAt(2, command.labelColumn, 14, 1, command.label);
}

void showTitleWindows() {
  const ScopedWindow title(kTitleWindow, ColourAttr(15, 1), 3, 2, 1);
  WindowCentre(1, "Your BBS news, framed for your callers");
  WindowTitle(" Press any key to begin ", 5);
  const ScopedWindow version(kVersionWindow, ColourAttr(14, 5), 4, 2, 1);
  WindowCentre(1, kPlacardoVersion);
  WaitKey();
  // A key that arrives as a pair (a quick double press) is dropped whole.
  if (KeyWaiting()) PollKey();
}

void runMainMenu() {
  for (;;) {
    // Opened again with the current colours after every command.
    const ScopedWindow panel = OpenColourPanel();
    BindHotKey(keys::F1, showHelpPages);
    bool commandDone = false;
    while (!commandDone) {
      const KeyCode key = ReadKeyOnTheBar();
      int& item = CurrentMenuItem();
      if (key == keys::Enter) {
        CommandTable()[static_cast<std::size_t>(item - 1)].run();
        commandDone = true;
      } else if (key == keys::Esc) {
        quitDialogue();
        commandDone = true;
      } else if (key == keys::Left || key == "4") {
        item = Wrapped(item - 1);
      } else if (key == keys::Right || key == "6") {
        item = Wrapped(item + 1);
      }
    }
  }
}
