#include "shell/command_line_start.h"

#include <array>
#include <string_view>

#include "platform/files/commit_journal.h"
#include "platform/process/failure.h"
#include "platform/text/cp437.h"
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

std::string SettingsRebuildHint(const Failure& failure, const std::optional<std::string>& dir) {
  // The options that give every value each file holds, in the files' order.
  static const std::array<std::string_view, 5> values = {
      "--bbs-name, --sysop, --ansi, --mono and --text", "--style-1 to --style-20", "--editor",
      "--banner and --footer",
      "--name-colour, --banner-colour, --bulletin-colour, --footer-colour and --frame-colour"};
  if (failure.number() != kReadPastEnd || failure.path().find('/') != std::string::npos) return {};
  for (std::size_t file = 0; file < kSettingsFileNames.size(); ++file) {
    const std::string name(kSettingsFileNames[file]);
    if (UpperCased(failure.path()) != name) continue;
    const std::string config =
        "placardo " + (dir ? "--dir " + PrintableName(*dir) + " " : std::string()) + "config ";
    return "placardo: rebuild " + PrintableName(NamedBelowDir(dir, failure.path())) + " with '" + config +
           "--defaults " + name + "', or give config all of " + std::string(values[file]) + "\n";
  }
  return {};
}
