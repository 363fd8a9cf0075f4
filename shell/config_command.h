#pragma once
// `placardo config`: the settings listed, or changed from the command line
// as the configuration, colour and banner screens change them.

#include <optional>
#include <string>

#include "platform/process/command_line_output.h"
#include "shell/command_line_request.h"

// Without changes: every setting on streams.out, one "name: value" line
// each (the names of the options, values in UTF-8), in the order BBS name,
// sysop, the three display paths, editor, banner, footer, the five colours
// by the names of the pickers, the twenty style slots; a missing settings
// file gives its defaults and is not created. With changes: the settings
// files that hold them are written with the same bytes the screens write
// for the same answers (a missing file is created with its defaults, as at
// the start of the program). Returns 0 done, 1 a failure (one line on
// streams.err), 2 when the style list has no free slot for a name to add
// (nothing touched). dir, when given, is the folder of the settings files.
// Either way the settings are read first, after the recovery of what an
// interrupted generation left, which is told in one line on streams.err
// (TellStartRecovery).
int RunConfigCommand(const ConfigRequest& request, const std::optional<std::string>& dir,
                     const CommandLineStreams& streams);
