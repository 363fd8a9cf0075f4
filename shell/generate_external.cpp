#include "shell/generate_external.h"

#include <vector>

#include "generator/display_composition.h"
#include "generator/external_styles.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/generate_job.h"
#include "shell/generate_menus.h"
#include "shell/generate_progress.h"
#include "shell/generate_questions.h"

namespace {

bool IsEmptySlot(const std::string& entry) { return entry.empty() || entry == "<NULL>"; }

// Reads the whole style before any display file is opened, so that a style
// cut short leaves the display as it was.
ExternalStyle ReadStyleForUse(const std::string& baseName) {
  ExternalStyle style = ReadStyleFile(baseName);
  TheSettings().bulletinColour.sequence = style.textColour;
  return style;
}

}  // namespace

void GenerateExternal() {
  Settings& settings = TheSettings();
  rereadStyleListForGenerator();
  rereadBannerFile();
  EditAnsiPath();
  AskBannerAndFooter();
  settings.banner = ComposeBanner(settings.banner, BannerDecoration::External);
  settings.footer = ComposeFooter(settings.footer);
  const std::vector<std::string> slots(settings.styleFiles.begin(), settings.styleFiles.end());
  const int slot = GenerationMenu("[ STYLE ]", slots);
  if (slot == 0) return;
  const std::string entry = slots[static_cast<std::size_t>(slot - 1)];
  if (IsEmptySlot(entry)) return;
  RenderStyleFile(entry);
}

void RenderStyleFile(const std::string& baseName) {
  // The style is opened once for its count before the question, so that a
  // slot naming no file fails before anything is asked.
  ReadStyleFrameCount(baseName);
  const int choice = GenerationMenu("SELECT", {"Overwrite Old Bulletin", "Add to Current Bulletin"});
  if (choice == 1) {
    Settings& settings = TheSettings();
    settings.bbsName = CentreBbsName(settings.bbsName);
    const ExternalStyle style = ReadStyleForUse(baseName);
    const TitleChoice title = ChooseTitleFrame();
    ProgressWindow progress(ShowProgressWindow("Generating NEW Bulletin!"));
    RunJob(JobInForce(style, WriteMode::New, title), progress);
  } else if (choice == 2) {
    ProgressWindow progress(ShowProgressWindow("Updating Bulletin!"));
    const ExternalStyle style = ReadStyleForUse(baseName);
    RunJob(JobInForce(style, WriteMode::Added, TitleChoice::Kept), progress);
  }
}
