#include "shell/placardo_command_line.h"

#include "platform/system/command_line.h"
#include "platform/system/failure.h"
#include "platform/terminal/terminal_session.h"
#include "platform/system/working_directory.h"
#include "shell/command_line_help.h"
#include "shell/command_line_request.h"
#include "shell/generate_command.h"
#include "shell/placardo_app.h"
#include "shell/show_command.h"
#include "platform/system/failure_messages.h"

int RunPlacardoCommandLine(std::span<const std::string> args, const CommandLineStreams& streams) {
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
    case PlacardoRequest::Action::FullScreen:
      break;
  }

  if (request.dir) {
    try {
      EnterDirectory(*request.dir);
    } catch (const Failure& failure) {
      WriteText(streams.err, FailureLine("placardo", failure, *request.dir) + "\n");
      return 1;
    }
  }
  return RunOnTerminal("placardo", runPlacardo);
}
