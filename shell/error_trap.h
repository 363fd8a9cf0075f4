#pragma once
// placardo's one error trap. Code anywhere raises a failure by throwing
// Failure (platform/failure.h); runPlacardo catches it and calls errorTrap,
// which shows the error window. Open files are closed and open windows
// leave the window stack (their cells stay on the screen) by their owners
// as the exception unwinds. The program then goes on at its restart point.

#include <string>

class Failure;
struct CommitRecovery;

// The error window's message for a failure number; a number outside the
// table is shown as a blank and its digits.
std::string ErrorMessage(int number);

// The red error window; waits for Esc (other keys are ignored). Row 3 holds
// the message of the failure's number, row 4 the file it concerns and, for
// numbers without a message of their own, what went wrong in plain words.
void showErrorWindow(const Failure& failure);
// The same for a bare number, which concerns no file.
void showErrorWindow(int number);

// The error window telling what the start-up did with the writing an
// interrupted run left (platform/files/commit_journal.h): row 3
// "INTERRUPTED WRITING FINISHED" or "INTERRUPTED WRITING UNDONE", row 4 the
// files; waits for Esc.
void showRecoveryWindow(const CommitRecovery& recovery);

// Shows the error window over the screen the failure left. Returns to the
// caller, which continues at the restart point.
void errorTrap(const Failure& failure);
void errorTrap(int number);
