#include "platform/files/file_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/files/background_close.h"
#include "platform/process/failure.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_copy.h"
#include "platform/files/file_errors.h"
#include "platform/files/flushes_together.h"
#include "platform/process/memory_shortage.h"
#include "platform/process/own_terminal.h"
#include "platform/files/shared_folders.h"
#include "platform/files/temp_files.h"
#include "platform/process/process_identity.h"
#include "platform/process/termination.h"
#include "platform/process/working_directory.h"
#include "platform/files/write_behind.h"

// A file of the set as reserve() found it: where its path leads, what is
// there, and the target open for writing with its lock.
struct FileWriter::Reserved {
  std::string given;   // the path as given
  std::string target;  // absolute, links followed
  bool exists = false;
  struct stat info {};
  UniqueFd fd;         // a regular target, open for writing and locked
  int openError = 0;   // why it could not be opened for writing
  bool taken = false;  // a writer has it
};

namespace {

// A replaced file at least this large is let go on a thread of its own.
constexpr long long kFreedInTheBackground = 64LL * 1024 * 1024;

void CheckUsablePath(const std::string& hostPath) {
  if (hostPath.empty()) throw Failure(kPathNotFound, "no file name given");
  if (hostPath.back() == '/')
    throw Failure(kPathFileAccessError, hostPath + " names a directory", hostPath).because("is a folder");
}

std::string Absolute(const std::string& path, const std::string& here) {
  if (path.empty() || path.front() == '/') return path;
  std::string relative = path;
  while (relative.starts_with("./")) relative.erase(0, 2);
  if (relative == ".") return here;
  return (here == "/" ? "/" : here + "/") + relative;
}

// The bytes of `path` from `from` to `to`.
std::string ReadPart(const std::string& path, long long from, long long to) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!fd) RaiseOpenFailure(errno, path, "cannot read");
  std::string bytes(static_cast<std::size_t>(to - from), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(fd.get(), bytes.data() + done, bytes.size() - done,
                                static_cast<off_t>(from) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) RaiseErrno(got < 0 ? errno : EIO, "cannot read " + path, path);
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

}  // namespace

void CopyBytes(char* to, const char* from, std::size_t count) { std::memcpy(to, from, count); }

// ---------------------------------------------------------------------------
// Opening

FileWriter::FileWriter(FileSet& set, Reserved& reserved, Mode mode, long long keep)
    : set_(set), path_(reserved.given), target_(reserved.target), failurePath_(reserved.given) {
  buffer_ = NamingMemoryShortage(path_,
                                 [] { return std::make_unique_for_overwrite<char[]>(kFirstBufferCapacity); });
  try {
    open(reserved, mode, keep);
  } catch (...) {
    // No destructor runs for a writer that was never made.
    discard();
    throw;
  }
}

void FileWriter::open(Reserved& reserved, Mode mode, long long keep) {
  if (reserved.exists && S_ISDIR(reserved.info.st_mode)) {
    throw Failure(kPathFileAccessError, path_ + " is a directory", path_, EISDIR);
  }
  if (reserved.exists && !S_ISREG(reserved.info.st_mode)) {
    // A device or pipe has no sibling to swap in: write it directly.
    openDevice(mode == Mode::Append ? O_APPEND : O_TRUNC);
    return;
  }
  // A file the user may not write is refused however it could be replaced.
  if (reserved.exists && !reserved.fd) RaiseErrno(reserved.openError, "cannot write " + path_, path_);
  if (!set_.oneWholeFile_) set_.openJournal();
  const std::string folder = ParentDirectory(target_);
  if (!reserved.exists) {
    set_.cleanFolder(folder);
    openBeside(nullptr, -1);
    return;
  }
  oldId_ = IdOf(reserved.info);
  if (MustBreakLink(reserved.info, folder)) {
    openBreakingLink(reserved, mode, keep);
    return;
  }
  if (mode == Mode::Append) {
    openAppend(reserved, keep);
    return;
  }
  if (reserved.info.st_nlink <= 1 && set_.mayWrite(folder)) {
    set_.cleanFolder(folder);
    if (openBeside(&reserved.info, reserved.fd.get())) {
      // Kept open and locked: after the swap it holds the old file under
      // the temporary name, which no cleaner may take while the set lives.
      targetFd_ = std::move(reserved.fd);
      oldLength_ = static_cast<long long>(reserved.info.st_size);
      return;
    }
  }
  openOverwrite(reserved);
}

FileWriter::~FileWriter() = default;

void FileWriter::openDevice(int flags) {
  way_ = Way::Device;
  // Non-blocking: a FIFO without a reader fails at once (ENXIO) instead of
  // waiting, and one whose reader takes nothing is waited on in poll().
  fd_.reset(::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags));
  if (!fd_) RaiseOpenFailure(errno, path_, "cannot open");
  refuseOwnTerminal();
}

void FileWriter::refuseOwnTerminal() {
  if (IsOwnTerminal(fd_.get())) {
    // A display sent to the program's own terminal would garble the screen
    // it is shown on.
    fd_.reset();
    throw Failure(kPathFileAccessError, path_ + " is a terminal", path_).because("is a terminal");
  }
}

FileWriter::FileWriter(FileSet& set, OnStandardOutput)
    : set_(set), path_("-"), target_("-"), failurePath_("-") {
  buffer_ = NamingMemoryShortage(path_,
                                 [] { return std::make_unique_for_overwrite<char[]>(kFirstBufferCapacity); });
  way_ = Way::Device;
  // A descriptor of its own, closed when the writer is done; standard
  // output itself stays open, and its flags (shared with whoever else
  // writes there) are left as they are.
  fd_.reset(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3));
  if (!fd_) RaiseErrno(errno, "cannot write standard output", path_);
  refuseOwnTerminal();
}

bool FileWriter::openBeside(const struct stat* old, int oldFd) {
  // The old file's mode, or a new file's.
  const std::optional<mode_t> mode =
      old ? std::optional<mode_t>(static_cast<mode_t>(old->st_mode & 07777)) : std::nullopt;
  struct stat made {};
  UniqueFd temp = CreateTempFile(ParentDirectory(target_), target_, mode, tempPath_, path_, &made);
  // Its identity goes to the journal.
  newId_ = IdOf(made);
  const auto dropTemp = [&] {
    temp.reset();
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
    newId_ = FileId{};
  };
  if (old && (old->st_uid != made.st_uid || old->st_gid != made.st_gid)) {
    // The new file must belong to whom the old one did (the BBS account),
    // or the BBS may no longer read it. Where that is not allowed, the file
    // is written over in place instead.
    if (::fchown(temp.get(), old->st_uid, old->st_gid) != 0) {
      dropTemp();
      return false;
    }
    // A change of owner clears set-id bits: the mode is set again.
    ::fchmod(temp.get(), *mode);
  }
  // Readers that reach the file through an ACL must keep their access.
  if (old && !CopyExtendedAttributes(oldFd, temp.get())) {
    dropTemp();
    return false;
  }
  way_ = Way::Beside;
  fd_ = std::move(temp);
  return true;
}

bool FileWriter::MustBreakLink(const struct stat& file, const std::string& folder) {
  // Only a file with other links costs a look at its folder.
  if (file.st_nlink <= 1) return false;
  struct stat folderInfo {};
  return ::stat(folder.c_str(), &folderInfo) == 0 && MustBreakHardLink(file, folderInfo, OwnUserId());
}

void FileWriter::openBreakingLink(Reserved& reserved, Mode mode, long long keep) {
  const std::string linked = "has other hard links in a folder others may write";
  const std::string folder = ParentDirectory(target_);
  const auto refuse = [&](const std::string& because) {
    throw Failure::Found(kPathFileAccessError, path_, linked + ": " + because, EPERM);
  };
  if (!set_.mayWrite(folder)) refuse("no new file can be made beside it");
  set_.cleanFolder(folder);
  if (!openBeside(&reserved.info, reserved.fd.get()))
    refuse("a new file cannot keep its owner and attributes");
  targetFd_ = std::move(reserved.fd);
  oldLength_ = static_cast<long long>(reserved.info.st_size);
  if (mode == Mode::Append) {
    // The old bytes the display keeps come first in the new file.
    const long long kept = keep >= 0 && keep < oldLength_ ? keep : oldLength_;
    const UniqueFd from(::open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!from || ::fstat(from.get(), &opened) != 0) RaiseOpenFailure(errno, path_, "cannot read");
    if (!(IdOf(opened) == oldId_))
      throw Failure(kDeviceIoError, path_ + " changed while it was opened", path_);
    if (CopyFileBytes(from.get(), 0, fd_.get(), 0, kept, path_) != kept) {
      throw Failure(kDeviceIoError, path_ + " changed while it was copied", path_);
    }
    position_ = kept;
  }
  if (set_.notices_.told) {
    set_.notices_.told(path_ + " " + linked + ": written as a new file, the other names keep the old bytes");
  }
}

void FileWriter::openAppend(Reserved& reserved, long long keep) {
  set_.openJournal();
  way_ = Way::Append;
  fd_ = std::move(reserved.fd);
  // Read under the lock: no other writer of the file is at work now.
  oldLength_ = static_cast<long long>(reserved.info.st_size);
  cutAt_ = keep >= 0 && keep < oldLength_ ? keep : oldLength_;
  // The journal keeps the old end it cuts (J6 bounds it): only a record's
  // few KiB are ever cut.
  if (oldLength_ - cutAt_ > kLongestCutEnd) throw std::logic_error("an added part that cuts too much of " + path_);
  if (cutAt_ < oldLength_) tail_ = ReadPart(target_, cutAt_, oldLength_);
  position_ = cutAt_;
  writebackFrom_ = cutAt_;
  if (CommitJournal* journal = set_.journal()) journal->record(entry());
}

void FileWriter::openOverwrite(Reserved& reserved) {
  set_.openJournal();
  way_ = Way::Overwrite;
  targetFd_ = std::move(reserved.fd);
  oldLength_ = static_cast<long long>(reserved.info.st_size);
  // The scratch and saved copies go beside the file, or to the program's
  // folder where the file's own folder takes none: never to a shared
  // temporary folder that may be full or small.
  std::string folder = ParentDirectory(target_);
  if (!set_.mayWrite(folder)) {
    folder = set_.journalFolder_;
    // Where not even the program's folder takes one (a set without a
    // journal), the shared temporary folder is all that is left.
    if (!set_.mayWrite(folder)) folder = TemporaryFolder();
    failurePath_ = folder;
  }
  set_.cleanFolder(folder);
  fd_ = CreateTempFile(folder, target_, 0600, tempPath_, failurePath_);
}

// ---------------------------------------------------------------------------
// Writing

bool FileWriter::grewBuffer() {
  if (capacity_ >= kBufferCapacity) return false;
  auto grown =
      NamingMemoryShortage(path_, [] { return std::make_unique_for_overwrite<char[]>(kBufferCapacity); });
  std::memcpy(grown.get(), buffer_.get(), used_);
  buffer_ = std::move(grown);
  capacity_ = kBufferCapacity;
  return true;
}

void FileWriter::writeThroughBuffer(std::string_view bytes) {
  if (finished_) throw Failure(kDeviceIoError, "write after close of " + path_, path_);
  if (bytes.size() < kBufferCapacity && grewBuffer()) {
    write(bytes);
    return;
  }
  flushBuffer();
  if (bytes.size() >= kBufferCapacity) {
    writeAll(bytes.data(), bytes.size());
    return;
  }
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void FileWriter::makeRoom(std::size_t size) {
  if (finished_) throw Failure(kDeviceIoError, "write after close of " + path_, path_);
  if (size > kMostRoom) throw Failure(kIllegalFunctionCall, "no room for " + std::to_string(size) + " bytes", path_);
  if (!grewBuffer() || size > capacity_ - used_) flushBuffer();
}

void FileWriter::writeLine(std::string_view bytes) {
  write(bytes);
  writeLineEnd();
}

void FileWriter::writeToDevice(const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    StopIfTerminationPending();
    const ssize_t wrote = ::write(fd_.get(), data + done, size - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else if (wrote < 0 && errno == EAGAIN) {
      // A pipe whose reader takes nothing for now.
      WaitUntilReady(fd_.get(), POLLOUT);
    } else {
      RaiseErrno(wrote < 0 ? errno : ENOSPC, "cannot write " + path_, path_);
    }
  }
}

void FileWriter::beforeFirstByte() {
  if (way_ != Way::Append || journalled_) return;
  // The journal holds the old length before the first new byte arrives.
  if (CommitJournal* journal = set_.journal()) {
    journal->flush();
    assert(journal->onTheDisk(target_));  // J1
  }
  journalled_ = true;
  if (cutAt_ < oldLength_ && ::ftruncate(fd_.get(), static_cast<off_t>(cutAt_)) != 0)
    RaiseErrno(errno, "cannot write " + path_, path_);
}

void FileWriter::writeAll(const char* data, std::size_t size) {
  if (size == 0) return;
  if (way_ == Way::Device) {
    writeToDevice(data, size);
    newLength_ += static_cast<long long>(size);
    return;
  }
  beforeFirstByte();
  // In order with what the thread still writes (its writeback included).
  waitForWriteBehind();
  if (const int error = PwriteAll(fd_.get(), data, size, position_, Interruption::Allowed); error != 0)
    RaiseErrno(error, "cannot write " + failurePath_, failurePath_);
  position_ += static_cast<long long>(size);
  newLength_ += static_cast<long long>(size);
  startWriteback(false);
}

void FileWriter::startWriteback(bool all) {
  // At the end, a short rest is left to the final flush.
  StartWriteback(fd_.get(), writebackFrom_, position_, all ? kWritebackChunk / 8 : kWritebackChunk);
}

void FileWriter::flushBuffer() {
  const std::size_t size = used_;
  // Emptied first: after a failed write the bytes are not tried again.
  used_ = 0;
  if (size == 0) return;
  // A file that fills a full buffer is written on a thread of its own from
  // then on, while the next buffer fills.
  if (way_ == Way::Device || capacity_ < kBufferCapacity) return writeAll(buffer_.get(), size);
  beforeFirstByte();
  StopIfTerminationPending();
  if (!behind_) {
    NamingMemoryShortage(path_, [this] {
      spare_ = std::make_unique_for_overwrite<char[]>(kBufferCapacity);
      behind_ = std::make_unique<WriteBehind>(fd_.get());
    });
  }
  if (const int error = behind_->write(buffer_.get(), size, position_); error != 0) {
    RaiseErrno(error, "cannot write " + failurePath_, failurePath_);
  }
  position_ += static_cast<long long>(size);
  newLength_ += static_cast<long long>(size);
  writebackFrom_ = position_;  // the thread starts the writeback of its bytes
  std::swap(buffer_, spare_);
}

void FileWriter::waitForWriteBehind() {
  if (!behind_) return;
  if (const int error = behind_->wait(); error != 0)
    RaiseErrno(error, "cannot write " + failurePath_, failurePath_);
}

void FileWriter::finish() {
  if (finished_) return;
  flushBuffer();
  finished_ = true;
  waitForWriteBehind();
  behind_.reset();
  // Nothing may have been added, but the old end is still cut.
  if (cutAt_ < oldLength_) beforeFirstByte();
  if (way_ != Way::Device) startWriteback(true);
}

void FileWriter::saveOldBytes() {
  const std::string folder = ParentDirectory(tempPath_);
  savedFd_ = CreateTempFile(folder, target_, 0600, savedPath_, failurePath_);
  const UniqueFd from(::open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!from) RaiseOpenFailure(errno, target_, "cannot read");
  const long long copied = CopyFileBytes(from.get(), 0, savedFd_.get(), 0, oldLength_, failurePath_);
  if (copied != oldLength_) throw Failure(kDeviceIoError, path_ + " changed while it was copied", path_);
  while (::fdatasync(savedFd_.get()) != 0) {
    if (errno != EINTR) RaiseErrno(errno, "cannot write " + failurePath_, failurePath_);
  }
}

JournalEntry FileWriter::entry() const {
  JournalEntry e;
  e.target = target_;
  switch (way_) {
    case Way::Device:
      break;
    case Way::Beside: {
      e.kind = JournalEntry::Kind::Replace;
      if (!newId_) {
        struct stat info {};
        if (::fstat(fd_.get(), &info) == 0) newId_ = IdOf(info);
      }
      e.file = newId_;
      e.old = oldId_;
      e.temp = tempPath_;
      e.keep = keepPath_;
      break;
    }
    case Way::Append:
      e.kind = JournalEntry::Kind::Append;
      e.file = oldId_;
      e.oldLength = oldLength_;
      e.cutAt = cutAt_;
      e.tail = tail_;
      break;
    case Way::Overwrite:
      e.kind = JournalEntry::Kind::Overwrite;
      e.file = oldId_;
      e.oldLength = oldLength_;
      e.newLength = newLength_;
      e.saved = savedPath_;
      e.scratch = tempPath_;
      break;
  }
  return e;
}

bool FileWriter::discard() noexcept {
  bool undone = true;
  // What the thread writes now goes first: only then is the file undone.
  behind_.reset();
  switch (way_) {
    case Way::Device:
      break;
    case Way::Beside:
    case Way::Overwrite:
      fd_.reset();
      savedFd_.reset();
      if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
      if (!savedPath_.empty()) ::unlink(savedPath_.c_str());
      break;
    case Way::Append:
      if (journalled_) {
        try {
          ApplyEntry(entry(), CommitWay::Back, Interruption::Never);
        } catch (const Failure&) {
          undone = false;
        }
      }
      break;
  }
  tempPath_.clear();
  savedPath_.clear();
  return undone;
}

// ---------------------------------------------------------------------------
// The set

// ---------------------------------------------------------------------------
// The steps of a commit, one writer at a time

void FileWriter::prepareForward() {
  if (way_ == Way::Overwrite) saveOldBytes();
}

void FileWriter::dropForwardLeftovers() noexcept {
  // What a swap left under the temporary name is the old file; a write in
  // place leaves its copies.
  if (way_ == Way::Beside && oldId_) ::unlink(tempPath_.c_str());
  if (!keepPath_.empty()) ::unlink(keepPath_.c_str());
  if (way_ == Way::Overwrite) {
    ::unlink(tempPath_.c_str());
    ::unlink(savedPath_.c_str());
  }
}

void FileWriter::forgetLeftovers() noexcept {
  tempPath_.clear();
  savedPath_.clear();
}

void FileWriter::closeDescriptors(bool committed, std::vector<UniqueFd>& freed) noexcept {
  fd_.reset();
  if (committed && way_ == Way::Beside && targetFd_ && oldLength_ >= kFreedInTheBackground) {
    freed.push_back(std::move(targetFd_));
  }
  targetFd_.reset();
  savedFd_.reset();
}

FileSet::FileSet(const std::string& journalFolder, SetNotices notices, FolderScans* scans)
    : notices_(std::move(notices)), scans_(scans != nullptr ? scans : &ownScans_) {
  journalFolder_ = absolute(journalFolder.empty() ? std::string(".") : journalFolder);
}

FileSet::FileSet(const std::string& journalFolder, OneWholeFile) : FileSet(journalFolder) {
  oneWholeFile_ = true;
}

std::string FileSet::absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  if (here_.empty()) here_ = CurrentDirectory();
  return Absolute(path, here_);
}

FileSet::~FileSet() {
  if (state_ == State::Open) giveUp();
}

bool FileSet::openJournal() {
  if (journal_ || unjournaled_) return false;
  journal_ = CommitJournal::OpenIfPossible(journalFolder_, notices_.waiting, notices_.recovered, scans_);
  // A folder where the journal was just made takes this user's files.
  if (journal_ && journal_->made()) writable_.emplace(journalFolder_, true);
  if (journal_) return journal_->waited();
  // A program folder this user may not write (settings kept read-only):
  // the set is still written whole, undone on a failure or a signal, but a
  // kill or a power loss is not covered. Said once.
  unjournaled_ = true;
  if (notices_.told) {
    notices_.told(journalFolder_ +
                  " takes no journal: a kill or a power loss while the files change may leave them mixed");
  }
  return false;
}

bool FileSet::mayWrite(const std::string& folder) {
  const auto found = writable_.find(folder);
  if (found != writable_.end()) return found->second;
  const bool may = ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  writable_.emplace(folder, may);
  return may;
}

void FileSet::cleanFolder(const std::string& folder) {
  if (!cleaned_.insert(folder).second) return;
  RemoveStaleTemporaries(folder, *scans_);
}

void FileSet::reserve(const std::vector<std::string>& hostPaths) {
  std::vector<FileWriter::Reserved*> fresh;
  for (const std::string& path : hostPaths) {
    CheckUsablePath(path);
    const bool known =
        std::any_of(reserved_.begin(), reserved_.end(), [&](const auto& r) { return r->given == path; });
    if (known) continue;
    auto reserved = std::make_unique<FileWriter::Reserved>();
    reserved->given = path;
    const std::string followed = FinalLinkTarget(path, *scans_);
    reserved->target = absolute(followed);
    // The last link is followed already: what the path's look found is the
    // file's own, unless a folder on the way is a link.
    reserved->exists = scans_->reached(followed, reserved->info);
    for (const auto& other : reserved_) {
      // Devices (/dev/null for two unwanted variants) may come twice.
      const bool replaceable = !reserved->exists || S_ISREG(reserved->info.st_mode);
      const bool sameFile = other->exists && reserved->exists && IdOf(other->info) == IdOf(reserved->info);
      if (replaceable && (other->target == reserved->target || sameFile)) {
        throw Failure(kPathFileAccessError, other->given + " and " + path + " are one file", path)
            .because("is the same file as " + other->given);
      }
    }
    fresh.push_back(reserved.get());
    reserved_.push_back(std::move(reserved));
  }
  const bool changesFiles = std::any_of(fresh.begin(), fresh.end(), [](const FileWriter::Reserved* r) {
    return !r->exists || S_ISREG(r->info.st_mode);
  });
  // The journal's lock first, then the files': the same order for every
  // writer. A writer waited for may have made or removed any of them.
  if (changesFiles && !oneWholeFile_ && openJournal()) LookAgain(fresh);
  lockTargets(fresh);
}

void FileSet::lockTargets(const std::vector<FileWriter::Reserved*>& reserved) {
  std::vector<FileWriter::Reserved*> order = reserved;
  std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->target < b->target; });
  bool waited = false;
  for (;;) {
    FileWriter::Reserved* busy = nullptr;
    for (FileWriter::Reserved* r : order) {
      r->fd.reset();
      r->openError = 0;
      if (!r->exists || !S_ISREG(r->info.st_mode)) continue;
      r->fd.reset(::open(r->target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
      if (!r->fd) {
        r->openError = errno;
        if (errno == ENOENT) r->exists = false;  // gone meanwhile: made anew
        if (errno == ELOOP) {
          // Not a link when it was looked at: one was put in its place
          // since, and is not followed.
          const std::string raced = "was made a symbolic link while it was opened: not followed";
          throw Failure::Found(kPathFileAccessError, r->given, raced, ELOOP);
        }
        continue;
      }
      if (AttemptWriteLock(r->fd.get()) == LockAttempt::HeldByWriter) {
        busy = r;
        break;
      }
    }
    bool settled = busy == nullptr;
    if (busy) {
      // Nothing held while waiting, so that no two sets wait for each
      // other; then all of them once more.
      UniqueFd waitOn = std::move(busy->fd);
      for (FileWriter::Reserved* r : order) r->fd.reset();
      WaitForWriteLock(waitOn.get(), notices_.waiting, [busy] { return "another writer of " + busy->given; });
      waited = true;
    } else {
      // The files as they are now that they are held. Opened and held at
      // once, a file is the one its name gives; after a wait, the writer
      // waited for may have put a new file in its place.
      for (FileWriter::Reserved* r : order) {
        if (!r->fd) continue;
        struct stat opened {};
        if (::fstat(r->fd.get(), &opened) != 0 || (waited && !(IdAt(r->target) == IdOf(opened)))) {
          settled = false;
          break;
        }
        r->info = opened;
      }
    }
    if (settled) return;
    LookAgain(order);
  }
}

void FileSet::LookAgain(const std::vector<FileWriter::Reserved*>& reserved) {
  for (FileWriter::Reserved* r : reserved) {
    r->fd.reset();
    r->exists = ::stat(r->target.c_str(), &r->info) == 0;
  }
}

int FileSet::lockedDescriptor(const std::string& hostPath) const {
  for (const auto& r : reserved_) {
    if (r->given == hostPath) return r->taken ? -1 : r->fd.get();
  }
  return -1;
}

FileWriter::Reserved& FileSet::reservation(const std::string& hostPath) {
  if (state_ != State::Open) throw std::logic_error("a writer added to a set that is done");
  reserve({hostPath});
  for (auto& r : reserved_) {
    if (r->given == hostPath) {
      // A device (/dev/null for two unwanted variants) takes any number.
      const bool device = r->exists && !S_ISREG(r->info.st_mode) && !S_ISDIR(r->info.st_mode);
      if (r->taken && !device)
        throw Failure(kPathFileAccessError, hostPath + " is written twice", hostPath)
            .because("is written twice");
      r->taken = true;
      return *r;
    }
  }
  throw std::logic_error("no reservation for " + hostPath);
}

FileWriter& FileSet::replace(const std::string& hostPath) {
  FileWriter::Reserved& reserved = reservation(hostPath);
  writers_.push_back(
      std::unique_ptr<FileWriter>(new FileWriter(*this, reserved, FileWriter::Mode::Replace, -1)));
  return *writers_.back();
}

FileWriter& FileSet::standardOutput() {
  if (state_ != State::Open) throw std::logic_error("a writer added to a set that is done");
  writers_.push_back(std::unique_ptr<FileWriter>(new FileWriter(*this, FileWriter::OnStandardOutput{})));
  return *writers_.back();
}

FileWriter& FileSet::append(const std::string& hostPath, long long keep) {
  FileWriter::Reserved& reserved = reservation(hostPath);
  writers_.push_back(
      std::unique_ptr<FileWriter>(new FileWriter(*this, reserved, FileWriter::Mode::Append, keep)));
  return *writers_.back();
}

void FileSet::commit() {
  if (state_ != State::Open) throw std::logic_error("a set committed twice");
  try {
    for (auto& writer : writers_) writer->finish();
    // Every new byte on the disk, all files at once, and with them the
    // journal's name where it is not yet there (J1): one flush point.
    std::vector<SyncJob> data;
    std::vector<FileWriter*> of;
    for (auto& writer : writers_) {
      if (!writer->keepsBytes()) continue;
      data.push_back(writer->dataFlush());
      of.push_back(writer.get());
    }
    const bool withJournalName = journal_ && !journal_->nameOnTheDisk();
    if (withJournalName) data.push_back(SyncJob{journal_->folderDescriptor(), true});
    if (const auto [failed, error] = SyncTogether(data); failed >= 0) {
      if (static_cast<std::size_t>(failed) == of.size())
        RaiseErrno(error, "cannot write the folder of " + journal_->path(), journal_->path());
      const std::string& named = of[static_cast<std::size_t>(failed)]->failurePath_;
      RaiseErrno(error, "cannot write " + named, named);
    }
    if (withJournalName) journal_->nameSynced();
    for (auto& writer : writers_) writer->prepareForward();
    // The last moment at which a signal ends the set at no cost.
    StopIfTerminationPending();
    if (journal_) {
      for (auto& writer : writers_) {
        if (writer->playedForward()) journal_->record(writer->entry());
      }
      // From here on the set goes forward, whoever finishes it.
      journal_->decide(CommitWay::Forward);
    }
  } catch (...) {
    giveUp();
    throw;
  }
  try {
    applyForward();
  } catch (...) {
    rollBack(std::current_exception());
  }
  if (journal_) journal_->remove();
  state_ = State::Committed;
  dropForwardLeftovers();
  release();
}

void FileSet::release() noexcept {
  // Every descriptor goes, and with them the locks: a later set of the
  // same files, in this process too, goes on at once. The last descriptor
  // of a large old file that was replaced frees its blocks when it closes,
  // which takes a while: that is left to a thread of its own
  // (background_close.h), so that the caller goes on.
  std::vector<UniqueFd> freed;
  for (auto& writer : writers_) writer->closeDescriptors(state_ == State::Committed, freed);
  if (!freed.empty()) BackgroundClose::OfThisProcess().close(std::move(freed));
  for (auto& reserved : reserved_) reserved->fd.reset();
  journal_.reset();
}

void FileSet::applyForward() {
  // The same play as the next start's recovery, knowing the names (the set
  // holds its locks) and with the folders open already.
  std::vector<JournalEntry> entries;
  for (auto& writer : writers_) {
    if (!writer->playedForward()) continue;
    assert(!journal_ || !writer->writesInPlace() || journal_->onTheDisk(writer->target_));  // J1
    entries.push_back(writer->entry());
  }
  Playback playback;
  playback.interruption = Interruption::Allowed;
  playback.namesKnown = true;
  playback.oneRename = !journal_ && oneWholeFile_;
  playback.stopAtFirstFailure = true;
  playback.keepName = [this](JournalEntry& entry) {
    // No swap of two names here: the old file is moved to a name of its
    // own first, which the journal must hold before it is used.
    FileWriter* writer = nullptr;
    for (auto& w : writers_) {
      if (w->target_ == entry.target) writer = w.get();
    }
    const UniqueFd placeholder = CreateTempFile(ParentDirectory(entry.target), entry.target, 0600, entry.keep,
                                                writer != nullptr ? writer->path_ : entry.target);
    if (writer != nullptr) writer->keepPath_ = entry.keep;
    if (journal_) {
      journal_->record(entry);
      journal_->flush();
    }
  };
  playback.syncFolders = [this](const std::vector<std::string>& folders) {
    // The new names on the disk, every folder at once.
    std::vector<SyncJob> jobs;
    std::vector<std::string> synced;
    for (const std::string& folder : folders) {
      // Open already: the journal's, or where the folder was listed for
      // this set.
      const int fd =
          journal_ && folder == journalFolder_ ? journal_->folderDescriptor() : scans_->folder(folder);
      if (fd >= 0) {
        jobs.push_back(SyncJob{fd, true});
        synced.push_back(folder);
      }
    }
    if (const auto [failed, error] = SyncTogether(jobs); failed >= 0) {
      const std::string& folder = synced[static_cast<std::size_t>(failed)];
      RaiseErrno(error, "cannot write the folder " + folder, folder);
    }
  };
  if (const std::optional<Failure> failure = ApplyEntries(entries, CommitWay::Forward, playback))
    throw *failure;
}

void FileSet::dropForwardLeftovers() noexcept {
  // What the swaps left under the temporary names is the old files, and
  // the copies of the writes in place: none of it is needed any more.
  for (auto& writer : writers_) writer->dropForwardLeftovers();
}

void FileSet::rollBack(std::exception_ptr failure) {
  state_ = State::Given;
  // Whatever ended the commit (a failure, an ending signal), the old
  // versions come back in full first.
  if (journal_) {
    try {
      journal_->decide(CommitWay::Back);
    } catch (const Failure& cannot) {
      // The journal still says forward: the next start finishes the set.
      const Failure stuck(cannot.number(),
                          "cannot undo the writing that " + journal_->path() +
                              " records; the next start finishes it: " + cannot.what(),
                          journal_->folder(), cannot.error());
      release();
      throw stuck;
    }
  }
  std::vector<JournalEntry> entries;
  for (auto& writer : writers_) {
    if (writer->keepsBytes()) entries.push_back(writer->entry());
  }
  if (const std::optional<Failure> stuck = ApplyEntries(entries, CommitWay::Back)) {
    // The journal stays: the next start tries again.
    const Failure told(stuck->number(),
                       std::string("cannot undo the writing of ") + stuck->path() +
                           (journal_ ? "; the next start undoes it: " : ": ") + stuck->what(),
                       stuck->path(), stuck->error());
    release();
    throw told;
  }
  if (journal_) journal_->remove();
  for (const JournalEntry& entry : entries) DropLeftovers(entry, CommitWay::Back);
  for (auto& writer : writers_) writer->forgetLeftovers();
  release();
  std::rethrow_exception(failure);
}

void FileSet::giveUp() noexcept {
  state_ = State::Given;
  bool undone = true;
  for (auto writer = writers_.rbegin(); writer != writers_.rend(); ++writer) {
    if (!(*writer)->discard()) undone = false;
  }
  // A journal whose undo did not go through stays for the next start.
  if (journal_ && undone) {
    journal_->remove();
  }
  release();
}

void WriteWholeFile(const std::string& hostPath, std::string_view bytes, const std::string& journalFolder) {
  FileSet set(journalFolder, FileSet::OneWholeFile{});
  FileWriter& writer = set.replace(hostPath);
  writer.write(bytes);
  set.commit();
}
