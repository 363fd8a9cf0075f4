#include "shell/placardo_command_line.h"

#include "platform/process/command_line.h"
#include "platform/process/command_line_guard.h"
#include "platform/terminal/terminal_session.h"
#include "shell/command_line_help.h"
#include "shell/command_line_request.h"
#include "shell/config_command.h"
#include "shell/generate_command.h"
#include "shell/journal_command.h"
#include "shell/placardo_app.h"
#include "shell/show_command.h"

int RunPlacardoCommandLine(std::span<const std::string> args, const CommandLineStreams& streams) {
  return RunGuarded("placardo", streams, [&] {
    PlacardoRequest request;
    try {
      request = ParsePlacardoArguments(args);
    } catch (const UsageError& error) {
      WriteText(streams.err, UsageErrorLine("placardo", error) + "\n");
      return 2;
    }

    switch (request.action) {
      case PlacardoRequest::Action::Help:
        return WriteText(streams.out, PlacardoHelpText()) ? 0 : 1;
      case PlacardoRequest::Action::Version:
        return WriteText(streams.out, PlacardoVersionText()) ? 0 : 1;
      case PlacardoRequest::Action::Show:
        return RunShowCommand(request.show, streams);
      case PlacardoRequest::Action::Generate:
        return RunGenerateCommand(request.generate, request.dir, streams);
      case PlacardoRequest::Action::Config:
        return RunConfigCommand(request.config, request.dir, streams);
      case PlacardoRequest::Action::Journal:
        return RunJournalCommand(request.journalUndo, request.dir, streams);
      case PlacardoRequest::Action::FullScreen:
        break;
    }
    EnterCommandLineFolder(request.dir);
    return RunOnTerminal("placardo", runPlacardo);
  });
}
