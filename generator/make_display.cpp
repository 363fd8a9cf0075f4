#include "generator/make_display.h"

#include "generator/internal_styles.h"

GenerationResult MakeDisplay(const DisplayJob& job, GenerationObserver& observer, GenerationFinds& finds) {
  GenerationResult result{job.state};
  long lines = 0;
  for (const LeftOutSequences& left : job.sequencesLeftOut) observer.sequencesLeftOut(left.file, left.line);
  if (const auto* internal = std::get_if<InternalStyle>(&job.style)) {
    lines = WriteInternalDisplay(internal->number, job, result.state, observer, finds);
  } else {
    lines = WriteExternalDisplay(std::get<ExternalStyle>(job.style), job, observer, finds);
  }
  observer.finished(lines);
  return result;
}

GenerationResult MakeDisplay(const DisplayJob& job, GenerationObserver& observer) {
  GenerationFinds none;
  return MakeDisplay(job, observer, none);
}

GenerationResult MakeDisplay(const DisplayJob& job) {
  GenerationObserver quiet;
  return MakeDisplay(job, quiet);
}
