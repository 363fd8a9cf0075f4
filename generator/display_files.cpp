#include "generator/display_files.h"

#include <vector>

#include "generator/display_guard.h"
#include "generator/display_sequences.h"
#include "platform/system/file_paths.h"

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
  const std::string_view colour = LastColourSequence(before);
  if (!colour.empty()) {
    textColourOffset_ = static_cast<std::size_t>(colour.data() - before.data());
    textColourLength_ = colour.size();
  }
}

void DisplayFiles::WriteShapedAnsi(FileWriter& file, const TextRowLayout& layout, std::string_view line) {
  bool coloured = false;
  const std::size_t columns = ShapeForAnsi(line, layout.width(), shapeStore_, coloured);
  if (!coloured) return WriteFitted(file, layout, shapeStore_);
  // The line's own colours end with it: the padding and the pieces after
  // it show in the colours the style gave them.
  file.write(layout.before());
  file.write(shapeStore_);
  file.write(kResetSequence);
  file.write(layout.textColour());
  file.write(std::string(layout.width() - columns, ' '));
  file.write(layout.after());
}

DisplayFiles::DisplayFiles(WriteMode mode, DisplayVariants variants, const std::string& bulletinPath,
                           const DisplayPaths& paths, const std::vector<std::string>& keptPaths)
    : bulletin_(bulletinPath) {
  const bool all = variants == DisplayVariants::All;
  const std::string monoPath = all ? paths.mono : std::string();
  const std::string& ansiPath = paths.ansi;
  const std::string textPath = all ? paths.text : std::string();
  // The bulletin text is open (a missing one has failed already); nothing
  // has been created yet.
  RefuseUnsafeDisplayPaths(
      bulletinPath,
      all ? std::vector<std::string>{monoPath, ansiPath, textPath} : std::vector<std::string>{ansiPath},
      keptPaths);
  // All folders at once, before the first file is opened: an added display
  // copies the old file, which another generation must not be changing.
  std::vector<std::string> targets;
  for (const std::string* path : {&monoPath, &ansiPath, &textPath}) {
    if (!path->empty()) targets.push_back(FinalLinkTarget(*path));
  }
  locks_ = std::make_unique<FolderLocks>(targets);
  if (all) mono_ = OpenDisplayFile(monoPath, mode);
  ansi_ = OpenDisplayFile(ansiPath, mode);
  if (all) text_ = OpenDisplayFile(textPath, mode);
}

DisplayFiles::~DisplayFiles() = default;

void DisplayFiles::Close() {
  // Every file is complete and closed before the first one is put in place,
  // so that a late write error replaces none of them, and a file that
  // cannot be put in place takes the others back with it.
  std::vector<FileWriter*> files;
  for (FileWriter* file : {mono_.get(), ansi_.get(), text_.get()}) {
    if (file != nullptr) files.push_back(file);
  }
  CommitTogether(files);
}
