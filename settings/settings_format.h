#pragma once
// The byte layouts of the settings lines.

#include <string>

// A number in print form: a blank for 0 or more (a minus sign otherwise),
// the digits and one trailing blank. 15 gives " 15 ", -3 gives "-3 ".
std::string PrintFormNumber(long value);

// Two numbers on one line, the second starting in the next 14-column print
// zone: (15, 1) gives " 15 " + ten blanks + " 1 " (17 characters). No line end.
std::string NumberLine(long first, long second);

// A quoted field without its line end: "\"" + text + "\"".
std::string QuotedField(const std::string& text);
