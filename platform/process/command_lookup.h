#pragma once
// Whether a command line names a program that exists, without starting it:
// the Bulletin command needs to know before it hands the terminal over
// whether the configured editor is there or another one must stand in.

#include <string>

// The first word of a command line as a POSIX shell reads it: leading
// blanks skipped, quotes and backslashes taken away, variable assignments
// before the command ("LANG=C nano") passed over. Empty when there is no
// word. `plain` is set false when the word holds something only the shell
// can expand ($, `, a leading ~), so that its program cannot be told here.
std::string CommandWord(const std::string& commandLine, bool& plain);

// True when the command line's program can be found: a word holding a "/"
// names a file (absolute, or relative to the current directory); any other
// word is looked up in each directory of PATH. The file must be a regular,
// executable file. A word that only the shell can expand counts as found
// (the shell will say if it is not); an empty command line as not found.
bool CommandExists(const std::string& commandLine);
