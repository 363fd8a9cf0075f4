#pragma once
// borduro started with arguments: the help, the version, or the style editor
// in another folder and with an existing style opened.

#include <span>
#include <string>

#include "platform/process/command_line_output.h"

// Runs what args (without the program name) ask for and returns the exit
// status: 0 done, 1 a style that cannot be opened (reported on
// streams.err), 2 a usage error, reported before anything is touched.
int RunBorduroCommandLine(std::span<const std::string> args, const CommandLineStreams& streams = {});

// What --help and --version print.
std::string BorduroHelpText();
std::string BorduroVersionText();
