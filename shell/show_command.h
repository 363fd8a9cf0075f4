#pragma once
// `placardo show FILE...`: display files on standard output as a caller's
// ANSI terminal shows them.

#include <array>
#include <string>
#include <vector>

#include "platform/system/command_line_output.h"

// Writes every file in turn, each ending with the colours reset. A file that
// cannot be read is reported on err and the others are still shown. Returns
// the exit status: 0, or 1 when a file could not be read or the output could
// not be written.
int ShowDisplayFiles(const std::vector<std::string>& files, const std::array<std::string, 256>& glyphs,
                     const CommandLineStreams& streams);
