#pragma once
// The one guard of both programs' command lines: whatever ends a command's
// work is told in one line on its error stream and becomes its exit
// status, so that no exception ever ends a program with a core dump.

#include <functional>
#include <optional>
#include <string>

#include "platform/process/command_line_output.h"
#include "platform/process/failure.h"

// To be called in a catch block: the Failure the exception in flight stands
// for. A Failure as it is; std::bad_alloc and std::length_error (a text
// grown past what the library can hold) out of memory (7); a
// std::filesystem::filesystem_error the failure of its error code, with its
// first path; a std::system_error the failure of its error code (a thread
// that could not start out of memory). Any other
// exception is thrown on.
Failure CurrentFailure();

// Runs `work` and returns its exit status; what ends it otherwise:
// - ProgramExit: its status, nothing told;
// - a failure (CurrentFailure): "PROGRAM: PATH: MESSAGE" and 1, PATH being
//   what `named` makes of the failure (its own path when `named` is empty or
//   gives nothing, no PATH when that is empty too);
// - any other exception: "PROGRAM: WHAT" and 1.
// The line is told even when memory has run out.
int RunGuarded(const std::string& program, const CommandLineStreams& streams,
               const std::function<int()>& work,
               const std::function<std::string(const Failure&)>& named = {});

// Makes the folder a command line's --dir names the current one (nothing
// when none is named). Failure naming the folder when it cannot be entered:
// 76 when it does not exist or is not a folder.
void EnterCommandLineFolder(const std::optional<std::string>& dir);
