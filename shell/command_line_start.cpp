#include "shell/command_line_start.h"

#include "platform/system/commit_journal.h"
#include "platform/text/printable_name.h"
#include "settings/settings_files.h"

std::string NamedBelowDir(const std::optional<std::string>& dir, const std::string& path) {
  return dir && !path.empty() && path.front() != '/' ? *dir + "/" + path : path;
}

void TellStartRecovery(const CommandLineStreams& streams) {
  if (const auto recovery = TakeStartRecovery()) {
    WriteText(streams.err, "placardo: " + PrintableName(RecoveryLine(*recovery)) + "\n");
  }
}
