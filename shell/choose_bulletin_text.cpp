#include "shell/choose_bulletin_text.h"

#include <string_view>

#include "platform/keys/keycode.h"
#include "shell/placardo_run.h"
#include "toolkit/cells.h"
#include "toolkit/console.h"
#include "toolkit/file_picker.h"
#include "toolkit/keyboard.h"
#include "toolkit/line_editor.h"
#include "toolkit/windows.h"

namespace {

// The information across the top, the path window under it, the refusal of
// an empty path over the path window, and the hint beside the file picker.
constexpr WindowPlace kInformationWindow{1, 1, 9, 80};
constexpr WindowPlace kPathWindow{11, 5, 4, 70};
constexpr WindowPlace kPathRequiredWindow{10, 5, 4, 70};
constexpr WindowPlace kPickerHintWindow{5, 35, 4, 35};
constexpr WindowPlace kFilePicker{5, 5, 15, 18};

// The two prompts on the path window's rows 1 and 2.
constexpr std::string_view kPathPrompt = "Path....: ";
constexpr std::string_view kMaskPrompt = "Filename: ";

ScopedWindow ShowInformationWindow() {
  ScopedWindow window(kInformationWindow, ColourAttr(15, 2), 1, 0, 0);
  WindowTitle("[ Information ]", 2);
  WindowCentre(1, "Placardo needs to know the PATH to where you keep your text files.");
  WindowCentre(2, "For example, you keep your text files in the directory C:\\TEXT.   ");
  WindowCentre(3, "At the 'Path....:' prompt, enter C:\\TEXT and press <Enter>.       ");
  WindowCentre(4, "Next, Placardo needs to know the name of the text file you wish to");
  WindowCentre(5, "use to create your display file.  If you don't remember the name  ");
  WindowCentre(6, "or wish to select from a pick list, just press <Enter>, or type in");
  WindowCentre(7, "the name of the text file and press <Enter>.                      ");
  return window;
}

ScopedWindow ShowPathWindow() {
  ScopedWindow window(kPathWindow, ColourAttr(15, 1), 2, 2, 1);
  WindowTitle("[ Enter Path to Search for Text Files]", 2);
  WindowTitle("[ Filename has WILDCARD Support - Press <Enter> for *.* ]", 5);
  PrintAt(kPathWindow.row(1), kPathWindow.column(1), 14, 1, std::string(kPathPrompt));
  PrintAt(kPathWindow.row(2), kPathWindow.column(1), 14, 1, std::string(kMaskPrompt));
  return window;
}

void ShowPathRequiredMessage() {
  const ScopedWindow window(kPathRequiredWindow, ColourAttr(15, 4), 2, 2, 1);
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

ScopedWindow ShowPickerHint() {
  ScopedWindow window(kPickerHintWindow, ColourAttr(NormalColours.foreground, NormalColours.background), 1, 1,
                      1);
  WindowCentre(1, "\x11\xD9 selects, Esc to exit.");
  WindowCentre(2, "Use \x18\x19, PgUp or PgDn to navigate.");
  return window;
}

}  // namespace

std::string& SearchPath() { return ThePlacardoRun().searchPath; }

std::string& FileMask() { return ThePlacardoRun().fileMask; }

bool chooseBulletinText() {
  std::string& searchPath = SearchPath();
  std::string& fileMask = FileMask();
  for (;;) {
    const ScopedWindow information = ShowInformationWindow();
    const ScopedWindow pathWindow = ShowPathWindow();
    const int pathRow = kPathWindow.row(1);
    const int maskRow = kPathWindow.row(2);
    const int promptColumn = kPathWindow.column(1);
    searchPath = EditField(pathRow, promptColumn, 52, 14, 1, std::string(kPathPrompt), searchPath, 1, 1);
    if (searchPath.empty()) {
      // After Esc the information screen comes again.
      ShowPathRequiredMessage();
      continue;
    }
    searchPath = AcceptedPath(searchPath);
    PrintAt(pathRow, promptColumn + static_cast<int>(kPathPrompt.size()), 14, 1, searchPath);

    fileMask = EditField(maskRow, promptColumn, 12, 14, 1, std::string(kMaskPrompt), fileMask, 1, 1);
    if (fileMask.empty() || fileMask == ".") fileMask = "*.*";

    const ScopedWindow hint = ShowPickerHint();
    PickerColours();
    const PickerResult picked = FilePicker({.top = kFilePicker.top,
                                            .left = kFilePicker.left,
                                            .height = kFilePicker.height,
                                            .width = kFilePicker.width,
                                            .fileSpec = searchPath + fileMask,
                                            .searchAttributes = 0,
                                            .title = " Files ",
                                            .chunkBytes = 2000,
                                            .chunkLimit = 1,
                                            .options = picker_options::AcceptFiles});
    // Esc cancels: the hint says so, and a message entry such as "<Bad path>"
    // must never be taken for a file name. The name is taken as the
    // directory spells it, whole even when the field shows it cut.
    const bool chosen = picked.lastKey != keys::Esc && !picked.entryName.empty();
    if (chosen) BulletinFile() = searchPath + picked.entryName;
    return chosen;
  }
}
