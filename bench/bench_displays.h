// The inputs the display benchmarks share: a bulletin of many lines and
// the job of a new display of it.
#pragma once

#include <fstream>
#include <string>

#include "generator/display_composition.h"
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
// default settings and the Double title frame, the banner and footer
// composed for the kind of style.
inline DisplayJob NewDisplayJob(const DisplayStyle& style, BannerDecoration decoration, const char* bulletin) {
  DisplayJob job;
  job.settings = DefaultSettings();
  job.settings.banner = ComposeBanner(job.settings.banner, decoration);
  job.settings.footer = ComposeFooter(job.settings.footer);
  job.bulletinPath = bulletin;
  job.paths = {"OUT.ANS", "OUT.MON", "OUT.TXT"};
  job.style = style;
  job.mode = WriteMode::New;
  job.title = TitleChoice::Double;
  return job;
}

}  // namespace bench
