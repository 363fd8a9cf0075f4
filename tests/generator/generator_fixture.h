#pragma once
// A temporary directory with a bulletin text, settings whose colour
// sequences are short markers (so that a misplaced colour shows in a diff)
// and the run state of a fresh program run. The steps a caller takes around
// the engine are members here, working on this test's own settings and run
// state, so that the tests read as the Generate command's steps do.

#include <gtest/gtest.h>

#include <string>

#include "generator/display_composition.h"
#include "generator/make_display.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "support/harness.h"

class GeneratorTest : public ::testing::Test {
 protected:
  GeneratorTest() {
    Settings& s = settings;
    s = DefaultSettings();
    s.ansiFile = "OUT.ANS";
    s.monoFile = "OUT.MON";
    s.textFile = "OUT.TXT";
    s.nameColour.sequence = "<N>";
    s.bannerColour.sequence = "<A>";
    s.bulletinColour.sequence = "<X>";
    s.footerColour.sequence = "<O>";
    s.frameColour.sequence = "<F>";
    s.bbsName = "Owl";
    s.banner = "BANNER";
    s.footer = "FOOTER";
  }
  ~GeneratorTest() override { resetSettingsForTests(); }

  void ComposeBanner(BannerDecoration decoration) {
    settings.banner = ::ComposeBanner(settings.banner, decoration);
  }
  void ComposeFooter() { settings.footer = ::ComposeFooter(settings.footer); }
  void CentreBbsName() { settings.bbsName = ::CentreBbsName(settings.bbsName); }
  void SetTitleLines(int frame) { ::SetTitleLines(state.titleLines, frame, settings.bbsName); }

  // The job of this test's values: the title lines as they stand, or none.
  DisplayJob job(const DisplayStyle& style, WriteMode mode) const {
    DisplayJob job;
    job.settings = settings;
    job.bulletinPath = bulletinPath;
    job.paths = {settings.ansiFile, settings.monoFile, settings.textFile};
    job.journalFolder = dir.path().string();
    job.style = style;
    job.mode = mode;
    job.title = titleNone ? TitleChoice::None : TitleChoice::Kept;
    job.state = state;
    return job;
  }
  // One generation; the run state, centred name and bulletin colour are
  // taken back as the Generate command takes them.
  void generate(const DisplayStyle& style, WriteMode mode) {
    const GenerationResult result = MakeDisplay(job(style, mode));
    state = result.state;
    settings.bbsName = result.settings.bbsName;
    settings.bulletinColour.sequence = result.settings.bulletinColour.sequence;
  }
  void WriteInternalDisplay(int style, WriteMode mode) { generate(InternalStyle{style}, mode); }
  void WriteExternalDisplay(const ExternalStyle& style, WriteMode mode) { generate(style, mode); }

  std::string mono() const { return dir.read("OUT.MON"); }
  std::string ansi() const { return dir.read("OUT.ANS"); }
  std::string text() const { return dir.read("OUT.TXT"); }

  TempDir dir;
  Settings settings;
  RunState state;
  std::string bulletinPath = "BULL.TXT";
  bool titleNone = false;
};

// The line padded with blanks or cut to exactly `width` characters, as a
// text column shows it.
inline std::string FitLine(std::string_view line, std::size_t width) {
  std::string fitted(line.substr(0, width));
  fitted.append(width - fitted.size(), ' ');
  return fitted;
}
