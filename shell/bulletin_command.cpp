#include <string>

#include "platform/child_process.h"
#include "platform/failure.h"
#include "platform/file_paths.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/bulletin_file.h"
#include "shell/generate_display.h"
#include "shell/main_screen.h"
#include "shell/text_screens.h"
#include "toolkit/cells.h"
#include "toolkit/line_editor.h"
#include "toolkit/windows.h"

namespace {

// Exit statuses with which a POSIX shell reports that it could not start the
// command: not found, and found but not executable.
constexpr int kCommandNotFound = 127;
constexpr int kCommandNotExecutable = 126;

// The editor gets the host spelling of the typed path (separators, drive
// prefix and the case of existing components), so that it opens the same
// file the generator will read.
void RunEditor(const std::string& typedPath) {
  // Without an editor the command line would be the bulletin file alone, and
  // the interpreter would run the text file itself as a program.
  const std::string& editor = TheSettings().editorCommand;
  if (editor.find_first_not_of(" \t") == std::string::npos) {
    throw Failure(53, "no editor command configured");
  }
  const std::string path = ResolveOperatorPath(typedPath);
  const std::string commandLine = editor + " " + QuoteArgument(path);
  const int status = RunThroughInterpreter(commandLine);
  // The editor's own exit status is its business; only an editor that never
  // started is a failure of ours.
  if (status == kCommandNotFound) throw Failure(53, "editor not found: " + commandLine);
  if (status == kCommandNotExecutable) throw Failure(75, "editor cannot be run: " + commandLine);
}

}  // namespace

void bulletinCommand() {
  std::string& bulletin = BulletinFile();
  MakeWindow(10, 5, 4, 70, ColourAttr(15, 1), 2, 2, 1);
  WindowTitle("[ Enter Path\\Filename to Edit/Create ]", 2);
  bulletin = EditField(11, 6, 52, 14, 1, "Path\\File....: ", bulletin, 1, 1);
  RemoveWindow();
  if (bulletin.empty() || bulletin == " ") return;

  RunEditor(bulletin);
  drawMainScreen(false);

  MakeWindow(5, 5, 3, 70, ColourAttr(15, 1), 1, 2, 1);
  const std::string answer = EditField(6, 6, 1, 14, 1, "Generate Bulletin Now? [Y/N]: ", "N", 1, 1);
  RemoveWindow();
  if (answer == "Y") GenerateDisplay();
}
