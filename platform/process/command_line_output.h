#pragma once
// The two output streams of a command-line run: data on the first,
// everything else (usage errors, failures, notes) on the second.

#include <cstdio>
#include <string_view>

struct CommandLineStreams {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
};

// Writes and flushes text; false when the stream refuses (a full disk, a
// closed pipe), with errno telling why.
bool WriteText(std::FILE* stream, std::string_view text);
