#pragma once
// The short words both programs show for a failure number.

#include <string>

// "DISK FULL!" for 61 and so on; a number outside the table is shown as its
// digits after a blank (a negative one with its minus sign in that place).
std::string FailureMessage(int number);
