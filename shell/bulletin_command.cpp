#include <string>

#include "platform/terminal/child_process.h"
#include "platform/process/command_lookup.h"
#include "platform/process/failure.h"
#include "platform/files/file_paths.h"
#include "platform/terminal/runtime.h"
#include "platform/text/utf8_text.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/editor_choice.h"
#include "shell/generate_display.h"
#include "shell/main_screen.h"
#include "shell/one_line_form.h"
#include "shell/placardo_run.h"
#include "shell/text_screens.h"
#include "toolkit/cells.h"
#include "toolkit/line_editor.h"
#include "toolkit/windows.h"

namespace {

// Exit statuses with which a POSIX shell reports that it could not start the
// command: not found, and found but not executable.
constexpr int kCommandNotFound = 127;
constexpr int kCommandNotExecutable = 126;

// Runs the editor on the bulletin text and returns the stand-in's command
// line when another editor than the configured one was started (empty
// otherwise). The editor gets the host spelling of the typed path
// (separators, drive prefix and the case of existing components), so that
// it opens the same file the generator will read.
std::string RunEditor(const std::string& typedPath) {
  const std::string& configured = TheSettings().editorCommand;
  const EditorChoice editor = ChooseEditor(configured);
  bool plain = true;
  // Without an editor the command line would be the bulletin file alone, and
  // the interpreter would run the text file itself as a program.
  if (editor.command.empty()) {
    throw Failure(kFileNotFound, "no editor found for: " + configured, CommandWord(configured, plain));
  }
  const std::string path = ResolveOperatorPath(typedPath);
  const std::string commandLine = editor.command + " " + QuoteArgument(path);
  const int status = RunThroughInterpreter(commandLine);
  // The editor's own exit status is its business; only an editor that never
  // started is a failure of ours.
  const std::string program = CommandWord(editor.command, plain);
  if (status == kCommandNotFound) throw Failure(kFileNotFound, "editor not found: " + commandLine, program);
  if (status == kCommandNotExecutable)
    throw Failure(kPathFileAccessError, "editor cannot be run: " + commandLine, program);
  return editor.standIn ? editor.command : std::string();
}

// Row 24, the main screen's description row, says which editor stood in.
void ShowStandIn(const std::string& started) {
  std::string note = TextForCp437Screen(StandInNote(TheSettings().editorCommand, started));
  if (note.size() > 79) note.resize(79);
  Screen& screen = TheScreen();
  screen.setPrintColour(14, 1);
  screen.locate(24, 1);
  screen.print(note);
}

constexpr WindowPlace kPathWindow{10, 5, 4, 70};

// The path of the bulletin text to edit.
std::string AskBulletinPath(const std::string& current) {
  const ScopedWindow window(kPathWindow, ColourAttr(15, 1), 2, 2, 1);
  WindowTitle("[ Enter Path\\Filename to Edit/Create ]", 2);
  return EditField(kPathWindow.row(1), kPathWindow.column(1), 52, 14, 1, "Path\\File....: ", current, 1, 1);
}

}  // namespace

void bulletinCommand() {
  std::string& bulletin = BulletinFile();
  bulletin = AskBulletinPath(bulletin);
  if (bulletin.empty() || bulletin == " ") return;

  const std::string standIn = RunEditor(bulletin);
  drawMainScreen(false);
  if (!standIn.empty()) ShowStandIn(standIn);

  // The question's form, untitled, is gone again before Generate starts.
  const std::string answer = OneLineForm("").ask("Generate Bulletin Now? [Y/N]: ", 1, "N", 1);
  if (answer == "Y") GenerateDisplay();
}
