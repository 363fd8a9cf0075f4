#pragma once
// placardo started with arguments: the full-screen program, one of the
// commands that need no terminal, or the help.

#include <span>
#include <string>

#include "platform/process/command_line_output.h"

// Runs what args (without the program name) ask for and returns the exit
// status: 0 done, 1 a failure (reported on streams.err), 2 a usage error,
// reported before any file is created or changed.
int RunPlacardoCommandLine(std::span<const std::string> args, const CommandLineStreams& streams = {});
