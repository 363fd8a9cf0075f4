#include "generator/display_files.h"

#include <vector>

#include "generator/display_guard.h"
#include "generator/display_sequences.h"
#include "platform/system/failure.h"
#include "platform/system/file_paths.h"
#include "settings/settings_files.h"

namespace {

FileWriter* OpenDisplayFile(FileSet& set, const std::string& hostPath, WriteMode mode) {
  if (mode == WriteMode::New) return &set.replace(hostPath);
  return &set.append(hostPath);
}

// What the set tells, to the generation's observer.
SetNotices NoticesFor(GenerationObserver& observer) {
  SetNotices notices;
  notices.waiting = [&observer](const std::string& other) { observer.waitingFor(other); };
  notices.recovered = [&observer](const CommitRecovery& recovery) { observer.recovered(RecoveryLine(recovery)); };
  return notices;
}

// The journal's folder as the job gives it: a job must say where it is.
const std::string& JournalFolder(const std::string& folder) {
  if (folder.empty() || folder.front() != '/') {
    throw Failure(kIllegalFunctionCall, "a generation needs the program's folder, absolute, for its journal");
  }
  return folder;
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
                           const DisplayPaths& paths, const std::string& journalFolder, GenerationObserver& observer,
                           const std::string& styleFilePath)
    : set_(JournalFolder(journalFolder), NoticesFor(observer)),
      bulletinPath_(ResolveOperatorPath(bulletinPath, set_.scans())),
      bulletin_(bulletinPath_) {
  const bool all = variants == DisplayVariants::All;
  // Each path is resolved once, its folders listed once between them.
  const std::string monoPath = all ? ResolveOperatorPath(paths.mono, set_.scans()) : std::string();
  const std::string ansiPath = ResolveOperatorPath(paths.ansi, set_.scans());
  const std::string textPath = all ? ResolveOperatorPath(paths.text, set_.scans()) : std::string();
  // The bulletin text is open (a missing one has failed already); nothing
  // has been created yet.
  std::vector<std::string> kept = SettingsFilePaths(set_.scans());
  kept.push_back(styleFilePath);
  kept.push_back(journalFolder + "/" + kJournalName);
  const std::vector<std::string> displays =
      all ? std::vector<std::string>{monoPath, ansiPath, textPath} : std::vector<std::string>{ansiPath};
  RefuseUnsafeDisplayPaths(bulletinPath_, displays, kept, &set_.scans());
  // All files at once, before the first is opened: an added display reads
  // the old length, which another generation must not be changing.
  std::vector<std::string> named;
  for (const std::string& path : displays) {
    if (!path.empty()) named.push_back(path);
  }
  set_.reserve(named);
  if (all) mono_ = OpenDisplayFile(set_, monoPath, mode);
  ansi_ = OpenDisplayFile(set_, ansiPath, mode);
  if (all) text_ = OpenDisplayFile(set_, textPath, mode);
}

DisplayFiles::~DisplayFiles() = default;

void DisplayFiles::Close() {
  // Every file is complete and on the disk before the first one is put in
  // place, so that a late write error replaces none of them, and a file
  // that cannot be put in place takes the others back with it.
  set_.commit();
}
