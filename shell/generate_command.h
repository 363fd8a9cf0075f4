#pragma once
// `placardo generate`: one generation from the command line, without a
// screen, as the Generate command makes it at the start of a run.

#include <optional>
#include <string>

#include "platform/process/command_line_output.h"
#include "shell/command_line_request.h"

// Writes the display files the request asks for and returns the exit
// status: 0 when they are written (cut bulletin lines, codes left out and,
// for an external style, the existing MONO and TEXT files it left alone
// reported on streams.err unless the request is quiet), 1 on a failure
// (one line "placardo: PATH: MESSAGE" on streams.err, every display file as
// it was; a PATH NOT FOUND of a display path still at its default whose
// folder does not exist is followed by a line naming the config command
// that sets the paths). Paths of the request are taken from the current
// directory, "-" as the text being standard input; dir, when given,
// becomes the current directory for the settings files and the display
// paths of PLACARDO.CFG.
int RunGenerateCommand(const GenerateRequest& request, const std::optional<std::string>& dir,
                       const CommandLineStreams& streams);
