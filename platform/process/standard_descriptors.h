#pragma once
// Descriptors 0, 1 and 2 that the parent left closed (a crontab line with
// `<&-`, a daemon's child) are given /dev/null at the start, before anything
// else opens a file. Otherwise the program's own files take their numbers:
// its signal pipe becomes "standard input" and is waited on for ever, a
// display file becomes "standard error" and gets the messages.

// Opens /dev/null on each of descriptors 0-2 that is closed. Called first
// thing in main. Where /dev/null cannot be opened, the program ends with
// status 1 (it cannot run safely).
void FillClosedStandardDescriptors();

// Whether standard input was closed when FillClosedStandardDescriptors ran:
// what it reads now is /dev/null, not what the user meant to send.
bool StandardInputWasClosed();
