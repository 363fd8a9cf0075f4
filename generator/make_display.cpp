#include "generator/make_display.h"

#include "generator/internal_styles.h"

namespace {

// The title frames that make their lines afresh.
bool MakesTitleLines(TitleChoice choice) {
  return choice != TitleChoice::Kept && choice != TitleChoice::None;
}

}  // namespace

GenerationResult MakeDisplay(const DisplayJob& job, GenerationObserver& observer) {
  GenerationResult result{job.state, job.settings};
  if (job.mode == WriteMode::New) {
    result.settings.bbsName = CentreBbsName(job.settings.bbsName);
    if (MakesTitleLines(job.title)) {
      SetTitleLines(result.state.titleLines, static_cast<int>(job.title), result.settings.bbsName);
    }
  }
  long lines = 0;
  if (const auto* internal = std::get_if<InternalStyle>(&job.style)) {
    lines = WriteInternalDisplay(internal->number, job, result.state, observer);
  } else {
    const ExternalStyle& style = std::get<ExternalStyle>(job.style);
    lines = WriteExternalDisplay(style, job, result.state, observer);
    // The style's text colour stays the bulletin colour of the run.
    result.settings.bulletinColour.sequence = style.textColour;
  }
  observer.finished(lines);
  return result;
}

GenerationResult MakeDisplay(const DisplayJob& job) {
  GenerationObserver quiet;
  return MakeDisplay(job, quiet);
}
