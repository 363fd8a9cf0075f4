#pragma once
// Running a program on the terminal: the one entry both mains use.

#include <functional>

#include "platform/process/program_exit.h"

// Checks that standard input and output are terminals (otherwise prints one
// line "<programName>: ..." on stderr and returns 2, touching nothing),
// starts the terminal backend and installs it, runs program and returns its
// status. The terminal is restored on every way out: return, ProgramExit,
// an exception, SIGINT, SIGTERM or SIGHUP. clearOnExit leaves a cleared
// screen; otherwise the last screen stays visible after the program ends.
int RunOnTerminal(const char* programName, const std::function<int()>& program, bool clearOnExit = true);
