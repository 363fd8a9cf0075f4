#pragma once
// The short words both programs show for a failure number.

#include <string>

// "DISK FULL!" for 61 and so on; a number outside the table is shown as its
// digits after a blank (a negative one with its minus sign in that place).
std::string FailureMessage(int number);

// The line a command-line run reports a failure with on stderr, without its
// line end: "placardo: NOWHERE/X.ANS: PATH NOT FOUND!" (program, what the
// failure concerns, the words for the number).
std::string FailureLine(const std::string& program, const std::string& what, int number);
