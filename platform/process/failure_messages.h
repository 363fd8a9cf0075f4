#pragma once
// The words both programs give for a failure: the short message of its
// number, and the line that says which file it concerns.

#include <cstddef>
#include <string>

class Failure;

// "DISK FULL!" for 61 and so on; a number outside the table is shown as its
// digits after a blank (a negative one with its minus sign in that place).
std::string FailureMessage(int number);

// Plain words for the numbers that have no message of their own: 62 "ends
// too early" (a file read past its end), 5 "banner longer than 74
// characters" (a banner that cannot be centred); and for a failure whose
// message is too broad to say what happened: "symbolic link loop" for a
// path whose links lead round in a circle (75); what was found, for a
// failure that says so (Failure::Found). Empty for any other.
std::string FailurePlainWords(const Failure& failure);

// A code page 437 text (a path, a list of file names) in at most `width`
// characters: as it is when it fits, else cut at its left end, where "..."
// shows the cut, so that the last file name itself stays readable. `width`
// is more than the three characters of the cut.
std::string CutAtLeft(const std::string& text, std::size_t width);

// The line under the error window's message, at most `width` code page 437
// characters: the failure's path followed by its plain words, or either
// alone, or nothing. A path too long for the width is cut at its left end
// (CutAtLeft). A UTF-8 path is shown in code page 437.
std::string FailurePlaceLine(const Failure& failure, std::size_t width);

// What a failure found, in plain words: its cause() when given, else for a
// path / file access error (75) the words of its system error ("permission
// denied", "is a folder", "name too long"). Empty when neither says more.
std::string FailureCause(const Failure& failure);

// The failure in words for a command line's standard error, "PATH: WORDS"
// (or "WORDS" for a failure that concerns no file; "PATH FOUND" for one
// that says what was found there). WORDS are the plain words where the
// number has them, else its message followed by its cause in brackets
// ("PATH / FILE ACCESS ERROR! (is a folder)"); a number with neither reads
// "failure N". The path is given as the system spells it, uncut.
std::string FailureStatement(const Failure& failure);

// The line a command-line run reports a failure with on stderr, without its
// line end: "placardo: NOWHERE/X.ANS: PATH NOT FOUND!": the program, the
// path as the user named it (the failure's own path when `named` is empty;
// none when both are) with its control bytes shown (PrintableName) and the
// words of FailureStatement.
std::string FailureLine(const std::string& program, const Failure& failure, const std::string& named = {});
