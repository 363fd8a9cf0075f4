#include <string>

#include "platform/terminal/child_process.h"
#include "platform/keys/keycode.h"
#include "platform/terminal/runtime.h"
#include "platform/terminal/terminal_session.h"
#include "shell/main_screen.h"
#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/menus.h"
#include "toolkit/windows.h"

namespace {

constexpr WindowPlace kQuitQuestion{5, 20, 3, 40};
constexpr WindowPlace kShellNotice{10, 20, 4, 40};

// Says how to come back from the shell and waits for Enter.
void ExplainTheShell() {
  const ScopedWindow notice(kShellNotice, ColourAttr(7, 1), 2, 1, 1);
  WindowTitle("\xb4 Dos Shell \xc3", 2);
  WindowCentre(1, "To return to Placardo enter EXIT");
  WindowCentre(2, "at the Dos prompt.");
  WindowTitle("\xb4 Press    to activate Shell \xc3", 5);
  Screen& screen = TheScreen();
  // The Enter-key symbol in the gap of the bottom title.
  screen.setPrintColour(9, 1);
  screen.locate(kShellNotice.row(kShellNotice.height - 1), 32);
  screen.print("\x11\xd9");

  while (WaitKey() != keys::Enter) {
  }
}

}  // namespace

void quitDialogue() {
  const ScopedWindow question(kQuitQuestion, ColourAttr(15, 4), 1, 2, 1);
  WindowCentre(1, "Quit? (Y/N/Esc)");
  const KeyCode key = WaitKey();
  if (key == "Y" || key == "y") {
    // Files are owned by the screens that opened them and are closed by now;
    // the screen is left grey on black and blank.
    Screen& screen = TheScreen();
    screen.setPrintColour(7, 0);
    screen.clear();
    TheBackend().present(screen);
    // Leaving, the windows drop off the stack without being restored: the
    // blank screen stays.
    throw ProgramExit{0};
  }
}

void commandShell() {
  ExplainTheShell();

  Screen& screen = TheScreen();
  screen.clear();
  TitleBox(1, 1, 25, 80, 0, 0, "");
  TitleBox(1, 1, 3, 80, 14, 1, " Placardo! ");
  RevealText(2, 1, 80, 14, 1, std::string("Type EXIT <Enter> to return to Placardo"));
  screen.locate(4, 1);
  screen.setCursorVisible(true);
  screen.newLine();
  TheBackend().present(screen);

  RunInteractiveInterpreter();
  drawMainScreen(false);
}
