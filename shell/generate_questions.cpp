#include "shell/generate_questions.h"

#include <string>

#include "settings/settings.h"
#include "shell/one_line_form.h"
#include "shell/text_screens.h"
#include "toolkit/cells.h"
#include "toolkit/line_editor.h"
#include "toolkit/windows.h"

namespace {

const char* const kEndKeysHint = "[ Press END to move to End of line - Ctrl-END erase to EOL]";

// The window of the three display paths, and the one of the banner and
// footer questions.
constexpr WindowPlace kPathsWindow{5, 5, 5, 70};
constexpr WindowPlace kQuestionWindow{5, 5, 6, 70};
// The paths' labels and fields stand at column 20, one a row from the first
// row inside.
constexpr int kPathColumn = 20;

// Shows the current text and asks whether to change it.
bool WantsChange(const std::string& title, const std::string& current) {
  const ScopedWindow window(kQuestionWindow, ColourAttr(15, 1), 1, 2, 1);
  WindowTitle(title, 2);
  WindowCentre(2, current);
  const std::string answer = EditField(kQuestionWindow.row(4), kQuestionWindow.column(1), 1, 14, 1,
                                       "Make Changes? (Y=Change N/ENTER=No Change): ", "", 1, 1);
  return answer == "Y";
}

}  // namespace

void EditDisplayPaths() {
  Settings& settings = TheSettings();
  const ScopedWindow window(kPathsWindow, ColourAttr(15, 5), 1, 2, 1);
  WindowTitle("[ Display File Path\\Filenames to Generate Info ]", 2);
  WindowTitle(kEndKeysHint, 5);
  const int labelAttr = ColourAttr(15, 5);
  const WindowPlace& w = kPathsWindow;
  PutText(w.row(1), kPathColumn, "ANSI:", labelAttr);
  PutText(w.row(2), kPathColumn, "MONO:", labelAttr);
  PutText(w.row(3), kPathColumn, "TEXT:", labelAttr);
  settings.ansiFile =
      EditField(w.row(1), kPathColumn, kDisplayPathLength, 14, 5, "ANSI: ", settings.ansiFile, 0, 1);
  settings.monoFile =
      EditField(w.row(2), kPathColumn, kDisplayPathLength, 14, 5, "MONO: ", settings.monoFile, 0, 1);
  settings.textFile =
      EditField(w.row(3), kPathColumn, kDisplayPathLength, 14, 5, "TEXT: ", settings.textFile, 0, 1);
}

void EditAnsiPath() {
  Settings& settings = TheSettings();
  const ScopedWindow window(kOneLineWindow, ColourAttr(15, 5), 1, 2, 1);
  WindowTitle("[ Bulletin Path\\Filename to Generate Info ]", 2);
  WindowTitle(kEndKeysHint, 5);
  settings.ansiFile =
      EditField(kOneLineWindow.row(1), kPathColumn, kDisplayPathLength, 14, 5, "", settings.ansiFile, 1, 1);
}

void AskBannerAndFooter() {
  if (WantsChange("[ Change your existing Banner? ]", TheSettings().banner)) bannerScreen();
  if (WantsChange("[ Change your existing Footer? ]", TheSettings().footer)) footerScreen();
}
