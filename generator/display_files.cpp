#include "generator/display_files.h"

#include <vector>

#include "generator/display_guard.h"
#include "generator/display_sequences.h"
#include "platform/system/file_paths.h"
#include "settings/settings_files.h"

namespace {

std::unique_ptr<FileWriter> OpenDisplayFile(const std::string& hostPath, WriteMode mode) {
  if (mode == WriteMode::New) return std::make_unique<AtomicFileWriter>(hostPath);
  return std::make_unique<AppendFileWriter>(hostPath);
}

// The host paths of the display files a generation writes: MONO, ANSI, TEXT
// (empty for a variant it does not write).
std::vector<std::string> DisplayHostPaths(DisplayVariants variants, const DisplayPaths& paths) {
  const bool all = variants == DisplayVariants::All;
  return {all ? ResolveOperatorPath(paths.mono) : std::string(), ResolveOperatorPath(paths.ansi),
          all ? ResolveOperatorPath(paths.text) : std::string()};
}

// The bulletin text's host path, once no display path is refused: before
// anything is opened, so that not even the bulletin text (a FIFO's writer
// would take its open for a reader) is touched.
std::string SafeBulletinPath(DisplayVariants variants, const std::string& bulletinPath, const DisplayPaths& paths,
                             const std::string& styleFilePath) {
  const std::string hostPath = ResolveOperatorPath(bulletinPath);
  const std::vector<std::string> displays = DisplayHostPaths(variants, paths);
  std::vector<std::string> kept = SettingsFilePaths();
  const std::vector<std::string> styles = StyleListFilePaths();
  kept.insert(kept.end(), styles.begin(), styles.end());
  kept.push_back(styleFilePath);
  RefuseUnsafeDisplayPaths(hostPath, displays, kept);
  return hostPath;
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
                           const DisplayPaths& paths, const std::string& styleFilePath)
    : bulletin_(SafeBulletinPath(variants, bulletinPath, paths, styleFilePath)) {
  const bool all = variants == DisplayVariants::All;
  const std::vector<std::string> hostPaths = DisplayHostPaths(variants, paths);
  const std::string& monoPath = hostPaths[0];
  const std::string& ansiPath = hostPaths[1];
  const std::string& textPath = hostPaths[2];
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
