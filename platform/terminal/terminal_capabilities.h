#pragma once
// The terminfo check made before curses is started.

#include <string>

struct CursesLibrary;

// Why the terminal type cannot drive a full-screen program (one line, such
// as "unknown or unusable terminal type \"foo\""), or an empty string when
// it can. fd is the terminal's output descriptor. Checked before curses is
// started, because curses cannot be started cleanly on a type it refuses.
std::string TerminalTypeProblem(const CursesLibrary& curses, const std::string& terminalType, int fd);
