#pragma once
// Running a program on the terminal: the one entry both mains use.

#include <functional>

// Thrown from anywhere inside a program to end it with a status; caught by
// RunOnTerminal, which restores the terminal first.
struct ProgramExit {
  int status = 0;
};

// Checks that standard input and output are terminals (otherwise prints one
// line "<programName>: ..." on stderr and returns 2, touching nothing),
// starts the terminal backend and installs it, runs program and returns its
// status. The terminal is restored on every way out: return, ProgramExit,
// an exception, SIGINT, SIGTERM or SIGHUP. clearOnExit leaves a cleared
// screen; otherwise the last screen stays visible after the program ends.
int RunOnTerminal(const char* programName, const std::function<int()>& program,
                  bool clearOnExit = true);
