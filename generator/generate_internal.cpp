#include "generator/generate_internal.h"

#include <string>
#include <vector>

#include "generator/display_composition.h"
#include "generator/generate_menus.h"
#include "generator/generate_progress.h"
#include "generator/generate_questions.h"
#include "generator/internal_styles.h"
#include "shell/settings_files.h"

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
  ComposeBanner(BannerDecoration::Internal);
  ComposeFooter();
  const int style = GenerationMenu("[ STYLE ]", InternalStyleItems());
  if (style == 0) return;
  RunInternalStyle(style);
}

void RunInternalStyle(int style) {
  const std::optional<WriteMode> mode = ChooseWriteMode();
  if (!mode) return;
  if (*mode == WriteMode::New) {
    CentreBbsName();
    ChooseTitleFrame();
    BeginNewDisplay();
  } else {
    BeginAddedDisplay();
  }
  WriteInternalDisplay(style, *mode);
  FinishDisplay();
}
