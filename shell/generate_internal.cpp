#include "shell/generate_internal.h"

#include <string>
#include <vector>

#include "generator/display_composition.h"
#include "generator/internal_styles.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/generate_job.h"
#include "shell/generate_menus.h"
#include "shell/generate_progress.h"
#include "shell/generate_questions.h"

namespace {

std::vector<std::string> InternalStyleItems() {
  std::vector<std::string> items;
  for (int style = 1; style <= kInternalStyleCount; ++style) items.push_back(InternalStyleLabel(style));
  return items;
}

}  // namespace

void GenerateInternal() {
  rereadBannerFile();
  EditDisplayPaths();
  AskBannerAndFooter();
  Settings& settings = TheSettings();
  settings.banner = ComposeBanner(settings.banner, BannerDecoration::Internal);
  settings.footer = ComposeFooter(settings.footer);
  const int style = GenerationMenu("[ STYLE ]", InternalStyleItems());
  if (style == 0) return;
  RunInternalStyle(style);
}

void RunInternalStyle(int style) {
  const std::optional<WriteMode> mode = ChooseWriteMode();
  if (!mode) return;
  TitleChoice title = TitleChoice::Kept;
  if (*mode == WriteMode::New) {
    Settings& settings = TheSettings();
    settings.bbsName = CentreBbsName(settings.bbsName);
    title = ChooseTitleFrame();
  }
  ProgressWindow progress(*mode == WriteMode::New ? BeginNewDisplay() : BeginAddedDisplay());
  RunJob(JobInForce(InternalStyle{style}, *mode, title), progress);
}
