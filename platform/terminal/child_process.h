#pragma once
// Starting the command interpreter: COMSPEC, else SHELL, else /bin/sh. The
// terminal is handed to the child and taken back afterwards (the installed
// backend's suspend and resume); on a terminal the program has in its
// foreground, the child runs in a process group of its own that has the
// foreground meanwhile.
//
// An ending signal (SIGTERM, SIGHUP) while the child runs ends the child's
// group too: the signal, then a hang-up, then SIGKILL, within a second; the
// program's group takes the terminal back, and ProgramExit{128 + signal}
// goes on to restore the terminal.

#include <string>

// Path of the interpreter that would be started.
std::string CommandInterpreter();

// Runs commandLine through the interpreter ("-c") and waits for it to end.
// Returns the interpreter's exit status (127: the command was not found).
// Throws Failure when the interpreter itself cannot be started.
int RunThroughInterpreter(const std::string& commandLine);

// Runs the interpreter interactively, with no command, until it ends.
// Throws Failure when it cannot be started.
int RunInteractiveInterpreter();

// text as one argument for the interpreter's command line (quoted so that
// blanks, quotes and shell characters stay part of it).
std::string QuoteArgument(const std::string& text);
