#include "generator/make_display.h"

#include "generator/internal_styles.h"

GenerationResult MakeDisplay(const DisplayJob& job, GenerationObserver& observer) {
  GenerationResult result{job.state};
  long lines = 0;
  if (const auto* internal = std::get_if<InternalStyle>(&job.style)) {
    lines = WriteInternalDisplay(internal->number, job, result.state, observer);
  } else {
    lines = WriteExternalDisplay(std::get<ExternalStyle>(job.style), job, observer);
  }
  observer.finished(lines);
  return result;
}

GenerationResult MakeDisplay(const DisplayJob& job) {
  GenerationObserver quiet;
  return MakeDisplay(job, quiet);
}
