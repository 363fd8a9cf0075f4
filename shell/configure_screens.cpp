#include "shell/configure_screens.h"

#include <string>
#include <vector>

#include "platform/terminal/runtime.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/main_screen.h"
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
    MakeWindow(5, 5, 9, 70, ColourAttr(15, 1), 1, 2, 1);
    WindowTitle("[ Enter Your BBS Information ]", 2);
    s.bbsName = EditField(6, 6, 45, 14, 1, "BBS Name: ", s.bbsName, 0, 0);
    s.sysopName = EditField(7, 6, 25, 14, 1, "SysOp...: ", s.sysopName, 0, 0);
    s.ansiFile = EditField(8, 6, 40, 14, 1, "Path\\Filename - ANSI : ", s.ansiFile, 0, 1);
    s.monoFile = EditField(9, 6, 40, 14, 1, "Path\\Filename - MONO.: ", s.monoFile, 0, 1);
    s.textFile = EditField(10, 6, 40, 14, 1, "Path\\Filename - Text.: ", s.textFile, 0, 1);
    RemoveWindow();

    MakeWindow(5, 5, 11, 70, ColourAttr(15, 1), 1, 2, 1);
    WindowTitle("[ Accept or Change Options ]", 2);
    constexpr int kInteriorEnd = 73;
    PrintInside(6, 6, kInteriorEnd, "BBS Name.......: " + s.bbsName);
    PrintInside(7, 6, kInteriorEnd, "SysOp..........: " + s.sysopName);
    PrintInside(8, 6, kInteriorEnd, "Path\\File ANSI.: " + s.ansiFile);
    PrintInside(9, 6, kInteriorEnd, "Path\\File MONO.: " + s.monoFile);
    PrintInside(10, 6, kInteriorEnd, "Path\\File TEXT.: " + s.textFile);
    const std::string answer = EditField(14, 6, 1, 14, 4, "Accept These? [Y/N]: ", "Y", 1, 1);
    if (answer == "Y") {
      writeBbsFile();
      RemoveWindow();
      return;
    }
    // Anything else starts over from the file: the values typed are dropped.
    RemoveWindow();
  }
}

void editorForm() {
  Settings& s = TheSettings();
  rereadEditorFile();
  MakeWindow(5, 5, 3, 70, ColourAttr(15, 1), 1, 2, 1);
  WindowTitle("[ Enter Your Editor - Path and Filename.ext ]", 2);
  s.editorCommand = EditField(6, 6, 40, 14, 1, "Path\\File - Editor....: ", s.editorCommand, 1, 0);
  writeEditorFile();
  RemoveWindow();
}

void externalStyleList() {
  Settings& s = TheSettings();
  rereadStyleListForForm();
  MakeWindow(1, 1, 23, 80, ColourAttr(15, 1), 1, 0, 0);
  for (int k = 1; k <= 20; ++k) {
    PrintInside(k + 1, 2, 79, StyleLabel(k) + s.styleFiles[static_cast<std::size_t>(k - 1)]);
  }
  for (int k = 1; k <= 20; ++k) {
    std::string& slot = s.styleFiles[static_cast<std::size_t>(k - 1)];
    slot = EditField(k + 1, 2, 8, 14, 4, StyleLabel(k), slot, 1, 1);
  }
  for (std::string& slot : s.styleFiles) {
    if (slot.empty()) slot = "<NULL>";
  }
  const std::string answer = EditField(22, 2, 1, 15, 1, "Save 'em? (Y/N)..:", "Y", 1, 1);
  if (answer == "Y") writeStyleListFile();
  RemoveWindow();
}
