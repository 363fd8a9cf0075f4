#include "shell/choose_bulletin_text.h"

#include "platform/keys/keycode.h"
#include "shell/placardo_run.h"
#include "toolkit/cells.h"
#include "toolkit/console.h"
#include "toolkit/file_picker.h"
#include "toolkit/keyboard.h"
#include "toolkit/line_editor.h"
#include "toolkit/windows.h"

namespace {

void ShowInformationWindow() {
  MakeWindow(1, 1, 9, 80, ColourAttr(15, 2), 1, 0, 0);
  WindowTitle("[ Information ]", 2);
  WindowCentre(1, "Placardo needs to know the PATH to where you keep your text files.");
  WindowCentre(2, "For example, you keep your text files in the directory C:\\TEXT.   ");
  WindowCentre(3, "At the 'Path....:' prompt, enter C:\\TEXT and press <Enter>.       ");
  WindowCentre(4, "Next, Placardo needs to know the name of the text file you wish to");
  WindowCentre(5, "use to create your display file.  If you don't remember the name  ");
  WindowCentre(6, "or wish to select from a pick list, just press <Enter>, or type in");
  WindowCentre(7, "the name of the text file and press <Enter>.                      ");
}

void ShowPathWindow() {
  MakeWindow(11, 5, 4, 70, ColourAttr(15, 1), 2, 2, 1);
  WindowTitle("[ Enter Path to Search for Text Files]", 2);
  WindowTitle("[ Filename has WILDCARD Support - Press <Enter> for *.* ]", 5);
  PrintAt(12, 6, 14, 1, "Path....: ");
  PrintAt(13, 6, 14, 1, "Filename: ");
}

void ShowPathRequiredMessage() {
  MakeWindow(10, 5, 4, 70, ColourAttr(15, 4), 2, 2, 1);
  WindowCentre(1, "PATH MUST BE ENTERED!");
  WindowTitle("[ Press Esc ]", 5);
  WaitForEsc();
}

// Trailing blanks go; the path always ends in a separator so that a name can
// be joined to it.
std::string AcceptedPath(std::string path) {
  while (!path.empty() && path.back() == ' ') path.pop_back();
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

void ShowPickerHint() {
  MakeWindow(5, 35, 4, 35, ColourAttr(NormalColours.foreground, NormalColours.background), 1, 1, 1);
  WindowCentre(1, "\x11\xD9 selects, Esc to exit.");
  WindowCentre(2, "Use \x18\x19, PgUp or PgDn to navigate.");
}

}  // namespace

std::string& SearchPath() { return ThePlacardoRun().searchPath; }

std::string& FileMask() { return ThePlacardoRun().fileMask; }

bool chooseBulletinText() {
  std::string& searchPath = SearchPath();
  std::string& fileMask = FileMask();
  for (;;) {
    ShowInformationWindow();
    ShowPathWindow();
    searchPath = EditField(12, 6, 52, 14, 1, "Path....: ", searchPath, 1, 1);
    if (!searchPath.empty()) break;
    ShowPathRequiredMessage();
    RemoveWindow();
    RemoveWindow();
    RemoveWindow();
  }
  searchPath = AcceptedPath(searchPath);
  PrintAt(12, 16, 14, 1, searchPath);

  fileMask = EditField(13, 6, 12, 14, 1, "Filename: ", fileMask, 1, 1);
  if (fileMask.empty() || fileMask == ".") fileMask = "*.*";

  ShowPickerHint();
  std::string shownField;
  int resultAttributes = 0;
  KeyCode lastKey;
  // The name as the directory spells it, whole even when the field shows it
  // cut, without the blanks that pad the field.
  std::string entryName;
  PickerColours();
  FilePicker(5, 5, 15, 18, searchPath + fileMask, 0, " Files ", 2000, 1, picker_options::AcceptFiles,
             shownField, resultAttributes, lastKey, entryName);
  // Esc cancels: the hint says so, and a message entry such as "<Bad path>"
  // must never be taken for a file name.
  const bool chosen = lastKey != keys::Esc && !entryName.empty();
  if (chosen) BulletinFile() = searchPath + entryName;
  RemoveWindow();
  RemoveWindow();
  RemoveWindow();
  return chosen;
}
