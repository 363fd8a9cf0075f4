#include "styleeditor/borduro_command_line.h"

#include <array>
#include <optional>

#include "platform/process/command_line.h"
#include "platform/process/command_line_guard.h"
#include "platform/terminal/terminal_session.h"
#include "platform/text/printable_name.h"
#include "styleeditor/borduro_app.h"
#include "styleeditor/style_draft.h"
#include "styleeditor/style_file_reader.h"
#include "styleeditor/version.h"
#include "platform/process/failure_messages.h"

namespace {

constexpr std::array<KnownOption, 3> kOptions = {{
    {"dir", true},
    {"help", false, 'h'},
    {"version", false, 'V'},
}};

struct BorduroRequest {
  enum class Action { Edit, Help, Version } action = Action::Edit;
  std::optional<std::string> dir;
  std::optional<std::string> style;
};

BorduroRequest parse(std::span<const std::string> args) {
  const ParsedArguments parsed = ParseArguments(args, kOptions, OperandPolicy::Anywhere);
  BorduroRequest request;
  for (const ParsedOption& option : parsed.options) {
    if (option.name == "help") request.action = BorduroRequest::Action::Help;
    if (option.name == "version" && request.action != BorduroRequest::Action::Help) {
      request.action = BorduroRequest::Action::Version;
    }
    if (option.name == "dir") request.dir = option.value;
  }
  if (request.action != BorduroRequest::Action::Edit) return request;
  if (request.dir && request.dir->empty()) throw UsageError("option '--dir' needs a directory name");
  if (parsed.operands.size() > 1) {
    throw UsageError("one style at a time, not '" + parsed.operands[1] + "' as well");
  }
  if (!parsed.operands.empty()) {
    if (parsed.operands.front().empty()) throw UsageError("the style has an empty name");
    request.style = parsed.operands.front();
  }
  return request;
}

}  // namespace

std::string BorduroHelpText() {
  return "Usage: borduro [--dir DIR] [STYLE]\n"
         "       borduro -h | --help | -V | --version\n"
         "\n"
         "Designs frame styles NAME.STY for placardo on the full-screen terminal.\n"
         "With STYLE (NAME or NAME.STY), that style file is opened for\n"
         "modification: after the title windows its blackboard is shown, and\n"
         "\"Save It\" writes it back.\n"
         "\n"
         "  --dir DIR   the folder where the style files are read and saved\n"
         "              (default: the current folder)\n"
         "\n"
         "Exit status: 0 done, 1 the style could not be opened, 2 a usage error.\n";
}

std::string BorduroVersionText() {
  std::string version = kBorduroVersion;  // "Borduro! v1.0"
  return "borduro " + version.substr(version.rfind('v') + 1) + "\n";
}

int RunBorduroCommandLine(std::span<const std::string> args, const CommandLineStreams& streams) {
  return RunGuarded("borduro", streams, [&] {
    BorduroRequest request;
    try {
      request = parse(args);
    } catch (const UsageError& error) {
      WriteText(streams.err, UsageErrorLine("borduro", error) + "\n");
      return 2;
    }
    if (request.action == BorduroRequest::Action::Help)
      return WriteText(streams.out, BorduroHelpText()) ? 0 : 1;
    if (request.action == BorduroRequest::Action::Version) {
      return WriteText(streams.out, BorduroVersionText()) ? 0 : 1;
    }

    EnterCommandLineFolder(request.dir);
    std::optional<StyleDraft> opened;
    if (request.style) {
      try {
        opened = OpenStyleFile(*request.style);
      } catch (const NotAStyleFile& problem) {
        WriteText(streams.err, "borduro: " + PrintableName(StyleFilePath(*request.style)) +
                                   ": not a style file: " + problem.what() + "\n");
        return 1;
      } catch (...) {
        WriteText(streams.err,
                  FailureLine("borduro", CurrentFailure(), StyleFilePath(*request.style)) + "\n");
        return 1;
      }
    }
    const StyleDraft* draft = opened ? &*opened : nullptr;
    // The farewell line stays on the terminal after the program ends.
    return RunOnTerminal(
        "borduro", [draft] { return runBorduro(draft); }, false);
  });
}
