#include "generator/display_files.h"

#include <vector>

#include "generator/display_guard.h"
#include "generator/display_sequences.h"
#include "platform/file_paths.h"

namespace {

std::unique_ptr<FileWriter> OpenDisplayFile(const std::string& hostPath, WriteMode mode) {
  if (mode == WriteMode::New) return std::make_unique<AtomicFileWriter>(hostPath);
  return std::make_unique<AppendFileWriter>(hostPath);
}

}  // namespace

TextRowLayout::TextRowLayout(std::string_view before, std::size_t width, std::string_view after)
    : textOffset_(before.size()), width_(width) {
  bytes_.reserve(before.size() + width + after.size() + kLineEnd.size());
  bytes_.append(before);
  bytes_.append(width, ' ');
  bytes_.append(after);
  bytes_.append(kLineEnd);
}

DisplayFiles::DisplayFiles(WriteMode mode, DisplayVariants variants, const std::string& bulletinPath,
                           const DisplayPaths& paths)
    : bulletin_(ResolveOperatorPath(bulletinPath)) {
  const bool all = variants == DisplayVariants::All;
  const std::string monoPath = all ? ResolveOperatorPath(paths.mono) : std::string();
  const std::string ansiPath = ResolveOperatorPath(paths.ansi);
  const std::string textPath = all ? ResolveOperatorPath(paths.text) : std::string();
  // The bulletin text is open (a missing one has failed already); nothing
  // has been created yet.
  RefuseUnsafeDisplayPaths(
      ResolveOperatorPath(bulletinPath),
      all ? std::vector<std::string>{monoPath, ansiPath, textPath} : std::vector<std::string>{ansiPath});
  if (all) mono_ = OpenDisplayFile(monoPath, mode);
  ansi_ = OpenDisplayFile(ansiPath, mode);
  if (all) text_ = OpenDisplayFile(textPath, mode);
}

DisplayFiles::~DisplayFiles() = default;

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
