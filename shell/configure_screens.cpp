#include "shell/configure_screens.h"

#include <string>
#include <vector>

#include "platform/terminal/runtime.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/main_screen.h"
#include "shell/one_line_form.h"
#include "toolkit/cells.h"
#include "toolkit/line_editor.h"
#include "toolkit/menus.h"
#include "toolkit/windows.h"

namespace {

MenuSpec ConfigMenu(int width, std::vector<std::string> items) {
  MenuSpec menu;
  PlaceMenu(menu, {3, 1, width, ColourAttr(14, 1), ColourAttr(15, 5), 4, 2});
  menu.items = std::move(items);
  return menu;
}

void configurationMenu() {
  MenuSpec menu = ConfigMenu(26, {"Main Configuration", "Select Editor     ", "External Styles   "});
  switch (PullDownMenu(menu)) {
    case 1:
      bbsInformationForm();
      break;
    case 2:
      editorForm();
      break;
    case 3:
      externalStyleList();
      break;
    default:
      break;
  }
}

// A text printed inside a window of the given interior width, cut so that a
// long value read from a file cannot run over the border.
void PrintInside(int row, int col, int interiorEnd, const std::string& text) {
  Screen& screen = TheScreen();
  screen.setPrintColour(NormalColours.foreground, NormalColours.background);
  screen.locate(row, col);
  const auto room = static_cast<std::size_t>(interiorEnd - col + 1);
  screen.print(text.size() > room ? text.substr(0, room) : text);
}

// The two windows of the BBS form: the fields, then the answers to accept.
constexpr WindowPlace kBbsFieldsWindow{5, 5, 9, 70};
constexpr WindowPlace kBbsAcceptWindow{5, 5, 11, 70};
// The external-style list fills the screen above the bottom rows.
constexpr WindowPlace kStyleListWindow{1, 1, 23, 80};

std::string StyleLabel(int slot) {
  std::string label = "Style " + std::to_string(slot) + " Filename";
  label.resize(17, '.');
  return label + ":";
}

}  // namespace

void configureMenu() {
  MenuSpec menu = ConfigMenu(24, {"Configure Placardo", "DOS Shell          "});
  switch (PullDownMenu(menu)) {
    case 1:
      configurationMenu();
      break;
    case 2:
      commandShell();
      break;
    default:
      break;
  }
}

void bbsInformationForm() {
  Settings& s = TheSettings();
  for (;;) {
    rereadBbsFile();
    {
      const ScopedWindow fields(kBbsFieldsWindow, ColourAttr(15, 1), 1, 2, 1);
      WindowTitle("[ Enter Your BBS Information ]", 2);
      const WindowPlace& w = kBbsFieldsWindow;
      s.bbsName = EditField(w.row(1), w.column(1), kBbsNameLength, 14, 1, "BBS Name: ", s.bbsName, 0, 0);
      s.sysopName =
          EditField(w.row(2), w.column(1), kSysopNameLength, 14, 1, "SysOp...: ", s.sysopName, 0, 0);
      s.ansiFile = EditField(w.row(3), w.column(1), kDisplayPathLength, 14, 1,
                             "Path\\Filename - ANSI : ", s.ansiFile, 0, 1);
      s.monoFile = EditField(w.row(4), w.column(1), kDisplayPathLength, 14, 1,
                             "Path\\Filename - MONO.: ", s.monoFile, 0, 1);
      s.textFile = EditField(w.row(5), w.column(1), kDisplayPathLength, 14, 1,
                             "Path\\Filename - Text.: ", s.textFile, 0, 1);
    }

    const ScopedWindow accept(kBbsAcceptWindow, ColourAttr(15, 1), 1, 2, 1);
    WindowTitle("[ Accept or Change Options ]", 2);
    const WindowPlace& w = kBbsAcceptWindow;
    const int interiorEnd = w.column(w.width - 2);
    PrintInside(w.row(1), w.column(1), interiorEnd, "BBS Name.......: " + s.bbsName);
    PrintInside(w.row(2), w.column(1), interiorEnd, "SysOp..........: " + s.sysopName);
    PrintInside(w.row(3), w.column(1), interiorEnd, "Path\\File ANSI.: " + s.ansiFile);
    PrintInside(w.row(4), w.column(1), interiorEnd, "Path\\File MONO.: " + s.monoFile);
    PrintInside(w.row(5), w.column(1), interiorEnd, "Path\\File TEXT.: " + s.textFile);
    const std::string answer = EditField(w.row(9), w.column(1), 1, 14, 4, "Accept These? [Y/N]: ", "Y", 1, 1);
    if (answer == "Y") {
      writeBbsFile();
      return;
    }
    // Anything else starts over from the file: the values typed are dropped.
  }
}

void editorForm() {
  Settings& s = TheSettings();
  rereadEditorFile();
  const OneLineForm form("[ Enter Your Editor - Path and Filename.ext ]");
  s.editorCommand = form.ask("Path\\File - Editor....: ", kEditorCommandLength, s.editorCommand, 0);
  writeEditorFile();
}

void externalStyleList() {
  Settings& s = TheSettings();
  rereadStyleListForForm();
  const ScopedWindow list(kStyleListWindow, ColourAttr(15, 1), 1, 0, 0);
  // Slot k on window row k, inside the left border.
  const WindowPlace& w = kStyleListWindow;
  for (int k = 1; k <= 20; ++k) {
    PrintInside(w.row(k), w.column(1), w.column(w.width - 2),
                StyleLabel(k) + s.styleFiles[static_cast<std::size_t>(k - 1)]);
  }
  for (int k = 1; k <= 20; ++k) {
    std::string& slot = s.styleFiles[static_cast<std::size_t>(k - 1)];
    slot = EditField(w.row(k), w.column(1), kStyleNameLength, 14, 4, StyleLabel(k), slot, 1, 1);
  }
  for (std::string& slot : s.styleFiles) {
    if (slot.empty()) slot = kEmptyStyleSlot;
  }
  const std::string answer = EditField(w.row(21), w.column(1), 1, 15, 1, "Save 'em? (Y/N)..:", "Y", 1, 1);
  if (answer == "Y") writeStyleListFile();
}
