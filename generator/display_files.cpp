#include "generator/display_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "generator/display_guard.h"
#include "generator/display_job.h"
#include "generator/display_sequences.h"
#include "platform/files/commit_journal.h"
#include "platform/files/file_copy.h"
#include "platform/process/failure.h"
#include "platform/files/file_paths.h"
#include "platform/process/unique_fd.h"

namespace {

FileWriter* OpenDisplayFile(FileSet& set, const std::string& hostPath, WriteMode mode) {
  if (mode == WriteMode::New) return &set.replace(hostPath);
  return &set.append(hostPath);
}

// What the set tells, to the generation's observer.
SetNotices NoticesFor(GenerationObserver& observer) {
  SetNotices notices;
  notices.waiting = [&observer](const std::string& other) { observer.waitingFor(other); };
  notices.recovered = [&observer](const CommitRecovery& recovery) { observer.told(RecoveryLine(recovery)); };
  notices.told = [&observer](const std::string& line) { observer.told(line); };
  return notices;
}

// The journal's folder as the job gives it: a job must say where it is.
const std::string& JournalFolder(const std::string& folder) {
  if (folder.empty() || folder.front() != '/') {
    throw Failure(kIllegalFunctionCall, "a generation needs the program's folder, absolute, for its journal");
  }
  return folder;
}

// The display paths of the variants that go to a file.
std::vector<std::string> FileVariantPaths(DisplayVariants variants, const DisplayPaths& paths) {
  std::vector<std::string> files;
  for (const auto& [output, path] :
       {std::pair{variants.mono, &paths.mono}, std::pair{variants.ansi, &paths.ansi},
        std::pair{variants.text, &paths.text}, std::pair{variants.board, &paths.board}}) {
    if (output == VariantOutput::File) files.push_back(*path);
  }
  return files;
}

// The bulletin text, once no display path is refused: before anything is
// opened, so that not even the bulletin text is touched (the writer of a
// FIFO would take its open for a reader); or the reader the caller opened
// already. The journal of the set counts among the program's own files.
BulletinReader UnrefusedBulletin(DisplayVariants variants, const std::string& bulletinPath,
                                 const DisplayPaths& paths, const std::vector<std::string>& keptPaths,
                                 const std::string& journalFolder, FolderScans& scans,
                                 std::unique_ptr<TextFileReader> opened) {
  std::vector<std::string> kept = keptPaths;
  kept.push_back(JournalPathIn(journalFolder));
  kept.push_back(JournalLockPathIn(journalFolder));
  RefuseUnsafeDisplayPaths(bulletinPath, FileVariantPaths(variants, paths), kept, scans);
  if (opened) return BulletinReader(std::move(opened));
  return BulletinReader(bulletinPath);
}

// The file behind the set's locked descriptor, open for reading: that
// descriptor writes only, and its link in /proc opens the very file it
// holds, whatever the path leads to now.
UniqueFd ReadableLockedFile(int locked, const std::string& hostPath) {
  const std::string link = "/proc/self/fd/" + std::to_string(locked);
  UniqueFd fd(::open(link.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
  if (!fd) RaiseErrno(errno, "cannot read " + hostPath, hostPath);
  return fd;
}

// `count` bytes of the file from `offset` on, into `into`. A failed read is
// the Failure for its errno, and a file that ends first (cut by a writer
// that takes no lock) Failure(62), both naming the file.
void ReadWhole(int fd, char* into, std::size_t count, unsigned long long offset,
               const std::string& hostPath) {
  const int error = PreadAll(fd, into, count, static_cast<long long>(offset));
  if (error == kEndedFirst) throw Failure(kReadPastEnd, "read past end of " + hostPath, hostPath);
  if (error != 0) RaiseErrno(error, "cannot read " + hostPath, hostPath);
}

// The last `count` bytes of a file of `size` bytes (all of a shorter one).
std::string FileEnd(int fd, unsigned long long size, std::size_t count, const std::string& hostPath) {
  std::string end(static_cast<std::size_t>(std::min<unsigned long long>(size, count)), '\0');
  ReadWhole(fd, end.data(), end.size(), size - end.size(), hostPath);
  return end;
}

// The line ends among the first `size` bytes of a file.
unsigned long CountLineEnds(int fd, unsigned long long size, const std::string& hostPath) {
  std::vector<char> buffer(64 * 1024);
  unsigned long lines = 0;
  for (unsigned long long at = 0; at < size;) {
    const auto piece = static_cast<std::size_t>(std::min<unsigned long long>(size - at, buffer.size()));
    ReadWhole(fd, buffer.data(), piece, at, hostPath);
    lines += static_cast<unsigned long>(
        std::count(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(piece), '\n'));
    at += piece;
  }
  return lines;
}

}  // namespace

DisplayVariants AnsiOnly(DisplayVariants variants) {
  variants.mono = VariantOutput::None;
  variants.text = VariantOutput::None;
  return variants;
}

TextRowLayout::TextRowLayout(std::string_view before, std::size_t width, std::string_view after)
    : size_(before.size() + width + after.size() + kLineEnd.size()), textOffset_(before.size()), width_(width) {
  bytes_.reserve(size_ + kCopySlack);
  bytes_.append(before);
  bytes_.append(width, ' ');
  bytes_.append(after);
  bytes_.append(kLineEnd);
  bytes_.append(kCopySlack, ' ');
  const std::string_view colour = LastColourSequence(before);
  if (!colour.empty()) {
    textColourOffset_ = static_cast<std::size_t>(colour.data() - before.data());
    textColourLength_ = colour.size();
    textAttribute_ = AfterColourSequence(kNormalAttribute, colour);
  }
}

bool DisplayFiles::TellAfterRow(GenerationObserver& observer, TextRows::Got got, bool& blank) {
  if (const auto notUtf8 = bulletin_.TakeFirstNotUtf8()) observer.readAsCp437(notUtf8->line, notUtf8->column);
  if (rows_.lost() > 0) {
    observer.lineCut(rows_.lostLine(), rows_.lost());
    blank = false;
  }
  long line = 0;
  if (const unsigned leftOut = rows_.TakeFirstLeftOut(line)) TellLeftOut(observer, leftOut, line);
  if (got != TextRows::Got::End) return false;
  if (!observer.textEnded(blank)) throw GenerationStopped();
  return true;
}

void DisplayFiles::ToBoard(std::string_view ansiBytes) {
  boardOut_.clear();
  boardCodes_.translate(ansiBytes, boardOut_);
  board_->write(boardOut_);
}

void DisplayFiles::WriteShapedAnsi(const TextRowLayout& layout, const RowText& row) {
  const bool carries = row.carried != nullptr && row.carried->inForce;
  LineColours colours =
      carries ? row.carried->colours : LineColours{layout.textAttribute(), layout.textAttribute()};
  shapeStore_.clear();
  // A wrapped line's colour goes on where the row before left it.
  if (carries) shapeStore_ = AttributeSequence(colours.colour);
  const std::size_t columns = ShapeForAnsi(row, layout.width(), colours, shapeStore_);
  if (row.carried != nullptr) {
    row.carried->colours = colours;
    row.carried->inForce = row.carried->inForce || !row.changes.empty();
  }
  if (shapeStore_.size() == columns) {
    if (ansi_ != nullptr) WriteFitted(*ansi_, layout, shapeStore_);
    if (board_ != nullptr) BoardFitted(layout, shapeStore_);
    return;
  }
  // The line's own colours end with it: the padding and the pieces after
  // it show in the colours the style gave them.
  const std::string padding(layout.width() - columns, ' ');
  const std::string_view parts[] = {layout.before(), shapeStore_,         kResetSequence,
                                    layout.textColour(), padding, layout.after()};
  if (ansi_ != nullptr) {
    for (const std::string_view part : parts) ansi_->write(part);
  }
  if (board_ != nullptr) {
    boardRow_.clear();
    for (const std::string_view part : parts) boardRow_.append(part);
    ToBoard(boardRow_);
  }
}

void DisplayFiles::TellLeftOut(GenerationObserver& observer, unsigned leftOut, long line) {
  for (const LeftOutCodes kind : {LeftOutCodes::EscapeSequences, LeftOutCodes::CtrlACodes}) {
    if ((leftOut & static_cast<unsigned>(kind)) != 0) observer.codesLeftOut(kind, line);
  }
}

void DisplayFiles::OpenAnsiFile(const std::string& hostPath, WriteMode mode) {
  // Only an added display reads the old file, and only one the set holds
  // locked: none there yet, a device, or one it could not open (its writer
  // then says why) is opened as it is.
  const int locked = mode == WriteMode::Added ? set_.lockedDescriptor(hostPath) : -1;
  if (locked < 0) {
    ansi_ = OpenDisplayFile(set_, hostPath, mode);
    return;
  }
  // Its length as the lock found it: the length the writer keeps.
  struct stat info {};
  if (::fstat(locked, &info) != 0) RaiseErrno(errno, "cannot read " + hostPath, hostPath);
  const auto size = static_cast<unsigned long long>(info.st_size);
  const UniqueFd readable = ReadableLockedFile(locked, hostPath);
  oldTail_ = FindSauceTail(FileEnd(readable.get(), size, kLongestSauceTail, hostPath), size);
  oldAnsiBytes_ = oldTail_ ? oldTail_->dataLength : size;
  // A new record tells the lines of the whole file.
  if (sauce_ && !oldTail_) oldAnsiLines_ = CountLineEnds(readable.get(), oldAnsiBytes_, hostPath);
  // The old end it cuts off goes to the journal with the old length.
  ansi_ = &set_.append(hostPath, static_cast<long long>(oldAnsiBytes_));
}

void DisplayFiles::WriteAnsiTail() {
  if (ansi_ == nullptr || (!sauce_ && !oldTail_)) return;
  // The record counts the file's own bytes: those before the Ctrl-Z.
  const unsigned long long bytes = oldAnsiBytes_ + static_cast<unsigned long long>(ansi_->written());
  ansi_->write(kEndOfFileMark);
  if (oldTail_) {
    ansi_->write(oldTail_->comments);
    ansi_->write(UpdatedSauceRecord(oldTail_->record, bytes, ansiRows_));
  } else {
    ansi_->write(MakeSauceRecord(*sauce_, bytes, oldAnsiLines_ + ansiRows_));
  }
}

DisplayFiles::DisplayFiles(const DisplayJob& job, DisplayVariants variants, GenerationObserver& observer,
                           GenerationFinds& finds)
    : set_(JournalFolder(job.journalFolder), NoticesFor(observer), finds.scans),
      bulletin_(UnrefusedBulletin(variants, job.bulletinPath, job.paths, job.keptPaths, job.journalFolder,
                                  set_.scans(), std::move(finds.bulletin))),
      rows_(bulletin_, job.codes, job.wrap),
      boardCodes_(job.boardCodes),
      sauce_(job.sauce) {
  const WriteMode mode = job.mode;
  const DisplayPaths& paths = job.paths;
  // All files at once, before the first is opened: an added display reads
  // the old length, which another generation must not be changing.
  std::vector<std::string> named;
  for (const std::string& path : FileVariantPaths(variants, paths)) {
    if (!path.empty()) named.push_back(path);
  }
  set_.reserve(named);
  // Only a variant that goes to a file has its path looked at.
  const auto open = [this, mode](VariantOutput output, const std::string& path) -> FileWriter* {
    if (output == VariantOutput::StandardOutput) return &set_.standardOutput();
    if (output == VariantOutput::File) return OpenDisplayFile(set_, path, mode);
    return nullptr;
  };
  mono_ = open(variants.mono, paths.mono);
  if (variants.ansi == VariantOutput::File) {
    OpenAnsiFile(paths.ansi, mode);
  } else {
    ansi_ = open(variants.ansi, paths.ansi);
  }
  text_ = open(variants.text, paths.text);
  board_ = open(variants.board, paths.board);
}

DisplayFiles::~DisplayFiles() = default;

void DisplayFiles::Close() {
  // Every file is complete and on the disk before the first one is put in
  // place, so that a late write error replaces none of them, and a file
  // that cannot be put in place takes the others back with it.
  WriteAnsiTail();
  set_.commit();
}
