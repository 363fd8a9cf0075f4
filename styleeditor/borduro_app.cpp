#include "styleeditor/borduro_app.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/keys/keycode.h"
#include "platform/terminal/runtime.h"
#include "styleeditor/borduro_run.h"
#include "styleeditor/character_chart.h"
#include "styleeditor/create_style.h"
#include "styleeditor/element_colour_pick.h"
#include "styleeditor/info_screens.h"
#include "styleeditor/main_menus.h"
#include "styleeditor/style_draft.h"
#include "styleeditor/version.h"
#include "styleeditor/wallpaper.h"
#include "toolkit/cells.h"
#include "toolkit/console.h"
#include "toolkit/keyboard.h"
#include "toolkit/line_editor.h"
#include "toolkit/menus.h"
#include "toolkit/windows.h"

namespace {

// The title window with the version window over it; the main menu's window
// stands where the title window stood.
constexpr WindowPlace kTitleWindow{8, 10, 10, 60};
constexpr WindowPlace kVersionWindow{11, 18, 3, 45};

void showTitleScreen() {
  const ScopedWindow title(kTitleWindow, ColourAttr(14, 5), 4, 2, 1);
  WindowCentre(1, "Placardo/News Companion!");
  WindowCentre(7, "Please Press ENTER");
  const ScopedWindow version(kVersionWindow, ColourAttr(14, 1), 4, 2, 1);
  WindowCentre(1, kBorduroVersion);
  // Only Enter leaves the title; every other key is dropped.
  while (WaitKey() != keys::Enter) {
  }
}

// The main menu in its window; the window goes before the choice is acted on.
int chooseInMainMenu() {
  const ScopedWindow window(kTitleWindow, ColourAttr(14, 5), 4, 2, 0);
  WindowTitle("[ Main Menu ]", 2);
  MenuSpec menu = MainFlowMenu({"Create Style", "About       ", "Exit        "});
  return PullDownMenu(menu);
}

enum class MainChoice { Continue, Exit };

MainChoice runMainMenuOnce() {
  clearCharacters();
  SetPrintColour(14, 1);
  const int choice = chooseInMainMenu();
  switch (choice) {
    case 1:
      chooseFrameCount();
      break;
    case 2:
      showAbout();
      break;
    case 3:
      return MainChoice::Exit;
    default:
      break;  // Esc: the main menu again
  }
  return MainChoice::Continue;
}

}  // namespace

int runBorduro(const StyleDraft* opened) {
  Screen& screen = TheScreen();
  const int startRow = screen.cursorRow();
  const bool startCursorVisible = screen.cursorVisible();
  // What the screen held at the start comes back at the end, also when a
  // cancelled modify pass has already taken the wallpaper away.
  const std::array<ScreenCell, kScreenCells> startScreen = screen.cells();

  ResetBorduroRun();
  if (opened) TheStyleDraft() = *opened;
  ConfigureWindowStack(30, 18000);
  SetEditorVariant(EditorVariant::Borduro);
  UseBorduroColourPickers();
  NormalColours = TextColours{14, 1};
  drawWallpaper();
  // However the run ends, the wallpaper does not outlast it on the stack.
  struct WallpaperGoesWithTheRun {
    ~WallpaperGoesWithTheRun() { takeDownWallpaper(); }
  } wallpaperGoes;
  FunctionKeysOff();
  showTitleScreen();
  BindHotKey(keys::F1, showHelp);
  BindHotKey(keys::F2, showCharacterChart);
  if (opened) ModifyOpenedStyle();

  while (runMainMenuOnce() == MainChoice::Continue) {
  }

  takeDownWallpaper();
  for (int index = 0; index < kScreenCells; ++index) {
    *screen.cellAtIndex(index) = startScreen[static_cast<std::size_t>(index)];
  }
  // The farewell stands on the row where the program started, in 14 on 1;
  // the cursor goes to the start of the next row, where the shell's prompt
  // follows, rather than back onto the farewell.
  std::string farewell = std::string("Thanks for using this ") + kMakersBanner + " Product!";
  RevealText(startRow, 1, 80, 14, 1, farewell);
  screen.locate(std::min(startRow + 1, kScreenRows), 1);
  screen.setCursorVisible(startCursorVisible);
  TheBackend().present(screen);
  return 0;
}
