#pragma once
// `placardo journal undo | discard`: the operator's decision on a journal
// that every start leaves alone because it is damaged.

#include <optional>
#include <string>

#include "platform/process/command_line_output.h"

// Undo: what each entry of the journal that checks can put back is put
// back, every step checked as in a recovery, and the journal goes; one
// line says what was undone. Discard: the journal goes as it is. Without a
// journal, one line says there is none. Returns 0 done, 1 a failure (one
// line on streams.err; the journal stays). dir, when given, is the folder
// of the settings files.
int RunJournalCommand(bool undo, const std::optional<std::string>& dir, const CommandLineStreams& streams);
