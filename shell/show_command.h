#pragma once
// `placardo show`: display files as a caller's ANSI terminal shows them,
// on standard output in the encoding of the user's terminal, as one HTML
// page, or as a PNG picture of the VGA text screen.

#include "platform/process/command_line_output.h"
#include "shell/command_line_request.h"

// Runs one show command line and returns the exit status:
// - Terminal: every file in turn, each ending with the colours reset;
// - WebPage: one page of all files, one after the other on the caller's
//   screen, titled with their SAUCE titles (else their names);
// - Picture: the picture of the one file, written to its path as a whole,
//   or to standard output for "-".
// A file that cannot be read is reported on err and the others are still
// shown; the status is then 1, as it is when the output cannot be written or
// the picture cannot be drawn (also in a build without libansilove, which is
// said before any file is read).
int RunShowCommand(const ShowRequest& request, const CommandLineStreams& streams);
