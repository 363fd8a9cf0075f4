#include "shell/generate_questions.h"

#include <string>

#include "settings/settings.h"
#include "shell/text_screens.h"
#include "toolkit/cells.h"
#include "toolkit/line_editor.h"
#include "toolkit/windows.h"

namespace {

const char* const kEndKeysHint = "[ Press END to move to End of line - Ctrl-END erase to EOL]";

// Shows the current text and asks whether to change it.
bool WantsChange(const std::string& title, const std::string& current) {
  MakeWindow(5, 5, 6, 70, ColourAttr(15, 1), 1, 2, 1);
  WindowTitle(title, 2);
  WindowCentre(2, current);
  const std::string answer =
      EditField(9, 6, 1, 14, 1, "Make Changes? (Y=Change N/ENTER=No Change): ", "", 1, 1);
  RemoveWindow();
  return answer == "Y";
}

}  // namespace

void EditDisplayPaths() {
  Settings& settings = TheSettings();
  MakeWindow(5, 5, 5, 70, ColourAttr(15, 5), 1, 2, 1);
  WindowTitle("[ Display File Path\\Filenames to Generate Info ]", 2);
  WindowTitle(kEndKeysHint, 5);
  const int labelAttr = ColourAttr(15, 5);
  PutText(6, 20, "ANSI:", labelAttr);
  PutText(7, 20, "MONO:", labelAttr);
  PutText(8, 20, "TEXT:", labelAttr);
  settings.ansiFile = EditField(6, 20, 40, 14, 5, "ANSI: ", settings.ansiFile, 0, 1);
  settings.monoFile = EditField(7, 20, 40, 14, 5, "MONO: ", settings.monoFile, 0, 1);
  settings.textFile = EditField(8, 20, 40, 14, 5, "TEXT: ", settings.textFile, 0, 1);
  RemoveWindow();
}

void EditAnsiPath() {
  Settings& settings = TheSettings();
  MakeWindow(5, 5, 3, 70, ColourAttr(15, 5), 1, 2, 1);
  WindowTitle("[ Bulletin Path\\Filename to Generate Info ]", 2);
  WindowTitle(kEndKeysHint, 5);
  settings.ansiFile = EditField(6, 20, 40, 14, 5, "", settings.ansiFile, 1, 1);
  RemoveWindow();
}

void AskBannerAndFooter() {
  if (WantsChange("[ Change your existing Banner? ]", TheSettings().banner)) bannerScreen();
  if (WantsChange("[ Change your existing Footer? ]", TheSettings().footer)) footerScreen();
}
