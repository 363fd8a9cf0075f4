#include "shell/journal_command.h"

#include "platform/process/command_line_guard.h"
#include "platform/files/commit_journal.h"
#include "platform/process/working_directory.h"
#include "platform/text/printable_name.h"

int RunJournalCommand(bool undo, const std::optional<std::string>& dir, const CommandLineStreams& streams) {
  EnterCommandLineFolder(dir);
  const std::string folder = CurrentDirectory();
  const std::optional<CommitRecovery> decided =
      DecideOnJournal(folder, undo ? JournalDecision::Undo : JournalDecision::Discard);
  const std::string journal = JournalPathIn(folder);
  std::string line;
  if (!decided) {
    line = "there is no journal " + journal;
  } else if (!undo) {
    line = "dropped the journal " + journal + " as it was";
  } else if (decided->files.empty()) {
    line = "the journal " + journal + " had nothing to undo: it is gone";
  } else {
    line = RecoveryLine(*decided);
  }
  WriteText(streams.err, "placardo: " + PrintableName(line) + "\n");
  return 0;
}
