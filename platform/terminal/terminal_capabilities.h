#pragma once
// The few terminfo calls that need <term.h>, kept in one file because that
// header defines a macro for every capability name (lines, columns, bell ...).

#include <string>

// Why the terminal type cannot drive a full-screen program (one line, such
// as "unknown or unusable terminal type \"foo\""), or an empty string when
// it can. fd is the terminal's output descriptor. Checked before curses is
// started, because curses cannot be started cleanly on a type it refuses.
std::string TerminalTypeProblem(const std::string& terminalType, int fd);
