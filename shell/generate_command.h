#pragma once
// `placardo generate`: one generation from the command line, without a
// screen, as the Generate command makes it at the start of a run.

#include <optional>
#include <string>

#include "platform/system/command_line_output.h"
#include "shell/command_line_request.h"

// Writes the display files the request asks for and returns the exit
// status: 0 when they are written (cut bulletin lines reported on
// streams.err), 1 on a failure (one line "placardo: PATH: MESSAGE" on
// streams.err, every display file as it was). Paths of the request are
// taken from the current directory; dir, when given, becomes the current
// directory for the settings files and the display paths of PLACARDO.CFG.
int RunGenerateCommand(const GenerateRequest& request, const std::optional<std::string>& dir,
                       const CommandLineStreams& streams);
