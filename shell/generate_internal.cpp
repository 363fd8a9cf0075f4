#include "shell/generate_internal.h"

#include <string>
#include <vector>

#include "generator/internal_styles.h"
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
  // The kind of style decides the banner's decoration; which style it is
  // follows from the list.
  DisplayRequest request = RequestInForce(InternalStyle{});
  KeepComposedBannerAndFooter(request);
  const int style = GenerationMenu("[ STYLE ]", InternalStyleItems());
  if (style == 0) return;
  request.style = InternalStyle{style};
  RunInternalStyle(request);
}

void RunInternalStyle(DisplayRequest request) {
  const std::optional<WriteMode> mode = ChooseWriteMode();
  if (!mode) return;
  request.mode = *mode;
  if (*mode == WriteMode::New) request.title = ChooseTitleFrame();
  ProgressWindow progress(*mode == WriteMode::New ? BeginNewDisplay() : BeginAddedDisplay());
  RunDisplayRequest(request, progress);
}
