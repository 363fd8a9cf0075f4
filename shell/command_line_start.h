#pragma once
// What the command lines that work on a BBS's settings (`placardo generate`,
// `placardo config`) share: how a file below the --dir folder is named in
// a message, and the line that tells what the start-up reading did with
// the writing an interrupted run left.

#include <optional>
#include <string>

#include "platform/process/command_line_output.h"

class Failure;

// A path a failure names, as the user knows it: a relative one below the
// --dir folder ("BBS/PLSTYLE.CFG" for "PLSTYLE.CFG" with --dir BBS), any
// other (absolute, empty, no --dir given) as it is.
std::string NamedBelowDir(const std::optional<std::string>& dir, const std::string& path);

// After loadSettings(): when its recovery finished or undid what an
// interrupted run left (TakeStartRecovery), says so in one line on
// streams.err, "placardo: finished the interrupted writing of ...".
void TellStartRecovery(const CommandLineStreams& streams);

// The line that follows a settings file found cut short (a failure to read
// it past its end): how to rebuild it with `config`, "placardo: rebuild
// PLACARDO.CFG with 'placardo config --defaults PLACARDO.CFG', or give
// config all of --bbs-name, ...", the --dir folder named as given. Empty
// for any other failure.
std::string SettingsRebuildHint(const Failure& failure, const std::optional<std::string>& dir);
