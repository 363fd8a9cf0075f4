#include "generator/display_files.h"

#include "generator/bulletin_file.h"
#include "generator/display_composition.h"
#include "generator/display_sequences.h"
#include "generator/generation_state.h"
#include "platform/file_paths.h"
#include "shell/settings.h"

namespace {

std::unique_ptr<FileWriter> OpenDisplayFile(const std::string& typedPath, WriteMode mode) {
  const std::string hostPath = ResolveOperatorPath(typedPath);
  if (mode == WriteMode::New) return std::make_unique<AtomicFileWriter>(hostPath);
  return std::make_unique<AppendFileWriter>(hostPath);
}

}  // namespace

DisplayFiles::DisplayFiles(WriteMode mode, DisplayVariants variants)
    : mode_(mode), variants_(variants), bulletin_(ResolveOperatorPath(BulletinFile())) {
  const Settings& settings = TheSettings();
  if (variants_ == DisplayVariants::All) mono_ = OpenDisplayFile(settings.monoFile, mode);
  ansi_ = OpenDisplayFile(settings.ansiFile, mode);
  if (variants_ == DisplayVariants::All) text_ = OpenDisplayFile(settings.textFile, mode);

  if (mode_ == WriteMode::New && variants_ == DisplayVariants::All) {
    Ansi(kClearScreen);
    const GenerationState& state = TheGenerationState();
    if (!state.titleNone) {
      const std::string& name = settings.nameColour.sequence;
      for (const std::string* line : {&state.titleTop, &state.titleMiddle, &state.titleBottom}) {
        Mono(*line);
        Ansi(name, *line, kResetSequence);
      }
    }
  }
}

DisplayFiles::~DisplayFiles() = default;

void DisplayFiles::WriteFooterRows() {
  const Settings& settings = TheSettings();
  if (HasFooter()) {
    Mono(settings.footer);
    Ansi(settings.footerColour.sequence, settings.footer, kGreyReset);
  }
  Text(kRuleLine);
}

void DisplayFiles::Close() {
  // Every file is complete and closed before the first one is put in place,
  // so that a late write error replaces none of them.
  for (FileWriter* file : {mono_.get(), ansi_.get(), text_.get()}) {
    if (file != nullptr) file->finish();
  }
  for (FileWriter* file : {mono_.get(), ansi_.get(), text_.get()}) {
    if (file != nullptr) file->commit();
  }
}
