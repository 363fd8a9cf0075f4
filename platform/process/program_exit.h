#pragma once
// Ending the program from deep inside it.

// Thrown from anywhere inside a program to end it with a status; caught by
// RunOnTerminal, which restores the terminal first. It is not a
// std::exception, so that no handler meant for failures stops it: every
// destructor on the way out runs (temporary files are removed, files being
// replaced stay as they were).
struct ProgramExit {
  int status = 0;
};
