#include "generator/generate_external.h"

#include <vector>

#include "generator/display_composition.h"
#include "generator/external_styles.h"
#include "generator/generate_menus.h"
#include "generator/generate_progress.h"
#include "generator/generate_questions.h"
#include "shell/settings.h"
#include "shell/settings_files.h"
#include "toolkit/windows.h"

namespace {

bool IsEmptySlot(const std::string& entry) { return entry.empty() || entry == "<NULL>"; }

// Reads the whole style before any display file is opened, so that a style
// cut short leaves the display as it was.
ExternalStyle ReadStyleForUse(const std::string& baseName) {
  ExternalStyle style = ReadStyleFile(baseName);
  UseStyleTextColour(style);
  return style;
}

}  // namespace

void GenerateExternal() {
  Settings& settings = TheSettings();
  rereadStyleListForGenerator();
  rereadBannerFile();
  EditAnsiPath();
  AskBannerAndFooter();
  ComposeBanner(BannerDecoration::External);
  ComposeFooter();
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
    CentreBbsName();
    const ExternalStyle style = ReadStyleForUse(baseName);
    ChooseTitleFrame();
    ShowProgressWindow("Generating NEW Bulletin!");
    WriteExternalDisplay(style, WriteMode::New);
    RemoveWindow();
  } else if (choice == 2) {
    ShowProgressWindow("Updating Bulletin!");
    const ExternalStyle style = ReadStyleForUse(baseName);
    WriteExternalDisplay(style, WriteMode::Added);
    RemoveWindow();
  }
}
