#include "shell/generate_external.h"

#include <vector>

#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/generate_job.h"
#include "shell/generate_menus.h"
#include "shell/generate_progress.h"
#include "shell/generate_questions.h"

namespace {

bool IsEmptySlot(const std::string& entry) { return entry.empty() || entry == kEmptyStyleSlot; }

}  // namespace

void GenerateExternal() {
  const Settings& settings = TheSettings();
  rereadStyleListForGenerator();
  rereadBannerFile();
  EditAnsiPath();
  AskBannerAndFooter();
  // The style itself is read once it is chosen.
  const DisplayRequest request = RequestInForce(ExternalStyle{});
  KeepComposedBannerAndFooter(request);
  const std::vector<std::string> slots(settings.styleFiles.begin(), settings.styleFiles.end());
  const int slot = GenerationMenu("[ STYLE ]", slots);
  if (slot == 0) return;
  const std::string entry = slots[static_cast<std::size_t>(slot - 1)];
  if (IsEmptySlot(entry)) return;
  RenderStyleFile(request, entry);
}

void RenderStyleFile(DisplayRequest request, const std::string& baseName) {
  // The style is opened once for its count before the question, so that a
  // slot naming no file fails before anything is asked.
  ReadStyleFrameCountOfEntry(baseName);
  const int choice = GenerationMenu("SELECT", {"Overwrite Old Bulletin", "Add to Current Bulletin"});
  if (choice == 1) {
    // Read whole before any display file is opened, so that a style cut
    // short leaves the display as it was.
    request.style = ReadStyleOfEntry(baseName);
    request.title = ChooseTitleFrame();
    ProgressWindow progress(ShowProgressWindow("Generating NEW Bulletin!"));
    RunDisplayRequest(request, progress);
  } else if (choice == 2) {
    request.mode = WriteMode::Added;
    ProgressWindow progress(ShowProgressWindow("Updating Bulletin!"));
    request.style = ReadStyleOfEntry(baseName);
    RunDisplayRequest(request, progress);
  }
}
