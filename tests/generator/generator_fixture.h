#pragma once
// A temporary directory (in memory when the system has one) with a bulletin
// text, settings whose colour sequences are short markers (so that a
// misplaced colour shows in a diff) and the run state of a fresh program
// run. The steps a caller takes around the engine are members here, working
// on this test's own settings and run state, so that the tests read as the
// Generate command's steps do.

#include <gtest/gtest.h>

#include <string>

#include "generator/display_composition.h"
#include "generator/display_request.h"
#include "generator/make_display.h"
#include "platform/process/failure.h"
#include "platform/files/file_paths.h"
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

  // The composition steps on this test's values.
  void ComposeBanner(BannerDecoration decoration) {
    settings.banner = ::ComposeBanner(settings.banner, decoration);
  }
  void ComposeFooter() { settings.footer = ::ComposeFooter(settings.footer); }
  void CentreBbsName() { settings.bbsName = ::CentreBbsName(settings.bbsName); }
  void SetTitleLines(int frame) { ::SetTitleLines(state.titleLines, frame, settings.bbsName); }

  // The folder of the test, which relative paths are taken from.
  std::string folder() const { return dir.path().string(); }

  // The request of this test's values, as the Generate command would make
  // it: the banner and footer as entered, the paths as typed.
  DisplayRequest request(const DisplayStyle& style, WriteMode mode) const {
    DisplayRequest request;
    request.bulletinFile = bulletinPath;
    request.style = style;
    request.mode = mode;
    request.title = title;
    request.banner = settings.banner;
    request.footer = settings.footer;
    request.paths = {settings.ansiFile, settings.monoFile, settings.textFile};
    return request;
  }
  DisplayJob job(const DisplayRequest& request) const {
    return MakeDisplayJob(request, settings, state, folder());
  }
  DisplayJob job(const DisplayStyle& style, WriteMode mode) const { return job(request(style, mode)); }

  // One generation, taken back as the Generate command takes it: the look
  // of the display in `look`, the centred name, the bulletin colour and the
  // title lines kept at once, the run state once the display is written.
  // A failure names its file relative to the test's folder. The banner and
  // footer of the settings stay as entered (the Generate command reads them
  // again before each generation).
  void generate(const DisplayStyle& style, WriteMode mode) {
    const DisplayJob made = job(style, mode);
    look = made.look;
    settings.bbsName = made.look.bbsName;
    settings.bulletinColour.sequence = made.look.bulletinColour;
    state = made.state;
    try {
      state = MakeDisplay(made).state;
    } catch (const Failure& failure) {
      throw Failure(failure.number(), failure.what(), PathInFolder(failure.path(), folder()));
    }
  }
  void WriteInternalDisplay(int style, WriteMode mode) { generate(InternalStyle{style}, mode); }
  void WriteExternalDisplay(const ExternalStyle& style, WriteMode mode) { generate(style, mode); }

  // The style file NAME.STY of the test's folder, the name matched as the
  // style list's names are.
  ExternalStyle styleFile(const std::string& baseName) const {
    return ReadStyleFile(ResolveFixedName(baseName + ".STY", folder()));
  }

  std::string mono() const { return dir.read("OUT.MON"); }
  std::string ansi() const { return dir.read("OUT.ANS"); }
  std::string text() const { return dir.read("OUT.TXT"); }

  TempDir dir{TempPlace::Memory};
  Settings settings;
  RunState state;
  std::string bulletinPath = "BULL.TXT";
  TitleChoice title = TitleChoice::Kept;
  DisplayLook look;  // of the last generation
};

// The line padded with blanks or cut to exactly `width` characters, as a
// text column shows it.
inline std::string FitLine(std::string_view line, std::size_t width) {
  std::string fitted(line.substr(0, width));
  fitted.append(width - fitted.size(), ' ');
  return fitted;
}
