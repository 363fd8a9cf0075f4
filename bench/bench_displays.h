// The inputs the display benchmarks share: a bulletin of many lines and
// the job of a new display of it.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "generator/display_request.h"
#include "generator/make_display.h"
#include "settings/settings_files.h"

namespace bench {

// `lines` lines of 20 to 69 characters, ended by CR LF.
inline void WriteBulletin(const char* name, long lines) {
  std::ofstream out(name, std::ios::binary);
  std::string line;
  for (long i = 0; i < lines; ++i) {
    line = "Line " + std::to_string(i) + " of the bulletin: news for the callers of the board";
    line.resize(20 + static_cast<std::size_t>(i % 50), '.');
    out << line << "\r\n";
  }
}

// A new display of `bulletin` into OUT.ANS, OUT.MON and OUT.TXT with the
// default settings and the Double title frame, made as every caller makes
// it.
inline DisplayJob NewDisplayJob(const DisplayStyle& style, const char* bulletin) {
  const Settings settings = DefaultSettings();
  DisplayRequest request;
  request.bulletinFile = bulletin;
  request.style = style;
  request.title = TitleChoice::Double;
  request.banner = settings.banner;
  request.footer = settings.footer;
  request.paths = {"OUT.ANS", "OUT.MON", "OUT.TXT"};
  return MakeDisplayJob(request, settings, RunState(), std::filesystem::current_path().string());
}

// A new scratch folder made from `pattern` (mkdtemp's "...XXXXXX") and
// entered, holding OUT.ANS, OUT.MON and OUT.TXT: the Double style framing
// `lines` bulletin lines, which `show` benchmarks read. Prints the size of
// the ANSI file; the folder, or empty where none could be made.
inline std::filesystem::path EnterFolderWithDoubleDisplay(std::string pattern, long lines) {
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  const std::filesystem::path directory = pattern;
  std::filesystem::current_path(directory);
  WriteBulletin("BULL.TXT", lines);
  MakeDisplay(NewDisplayJob(InternalStyle{4}, "BULL.TXT"));
  std::printf("display: the Double style of %ld bulletin lines, %.1f MB\n", lines,
              static_cast<double>(std::filesystem::file_size("OUT.ANS")) / 1e6);
  return directory;
}

}  // namespace bench
