#include "platform/system/file_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/system/failure.h"
#include "platform/system/file_copy.h"
#include "platform/system/file_errors.h"
#include "platform/system/file_paths.h"
#include "platform/system/own_terminal.h"
#include "platform/system/temp_files.h"
#include "platform/system/termination.h"

namespace {

void CheckUsablePath(const std::string& hostPath) {
  if (hostPath.empty()) throw Failure(kPathNotFound, "no file name given");
  if (hostPath.back() == '/') throw Failure(kPathFileAccessError, hostPath + " names a directory", hostPath);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

bool MayWrite(const std::string& path, int how) {
  return ::faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) == 0;
}

// Makes the folder entries of a rename durable.
void SyncFolder(const std::string& folder) {
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

void SyncOrRaise(int fd, const std::string& what) {
  // EINVAL: a file that cannot be synced (a pipe, /dev/null); nothing to do.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) RaiseErrno(errno, "cannot write " + what, what);
}

void CloseOrRaise(UniqueFd& fd, const std::string& what) {
  // close() can report a delayed write error (NFS, quota); it counts.
  const int error = fd.close();
  if (error != 0 && error != EINTR) RaiseErrno(error, "cannot close " + what, what);
}

}  // namespace

void CopyBytes(char* to, const char* from, std::size_t count) { std::memcpy(to, from, count); }

FileWriter::FileWriter(const std::string& hostPath, Mode mode, long long keep)
    : path_(hostPath),
      mode_(mode),
      keep_(keep),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferCapacity)) {
  CheckUsablePath(hostPath);
  target_ = FinalLinkTarget(hostPath);
  try {
    open();
  } catch (...) {
    // No destructor runs for a writer that was never made.
    discard();
    throw;
  }
}

void FileWriter::open() {
  struct stat info {};
  const bool exists = ::stat(target_.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) throw Failure(kPathFileAccessError, path_ + " is a directory", path_);
  if (exists && !S_ISREG(info.st_mode)) {
    // A device or pipe has no sibling to swap in: write it directly.
    openDevice(mode_ == Mode::Append ? O_APPEND : O_TRUNC);
    return;
  }
  // A file the user may not write is refused however it could be replaced.
  if (exists && !MayWrite(target_, W_OK)) RaiseErrno(errno, "cannot write " + path_, path_);
  lock_ = std::make_unique<FolderLocks>(std::vector<std::string>{target_});
  const std::string folder = ParentDirectory(target_);
  if (!exists || (info.st_nlink <= 1 && MayWrite(folder, W_OK | X_OK))) {
    RemoveLeftovers(folder);
    if (tryBeside(exists ? &info : nullptr)) return;
  }
  openInPlace();
}

FileWriter::~FileWriter() { discard(); }

void FileWriter::discard() noexcept {
  fd_.reset();
  if (state_ == State::Installed) settle();
  if (!tempPath_.empty() && state_ != State::Settled && state_ != State::Undone) ::unlink(tempPath_.c_str());
  tempPath_.clear();
  targetFd_.reset();
  savedFd_.reset();
}

void FileWriter::openDevice(int flags) {
  way_ = Way::Device;
  // Non-blocking: a FIFO without a reader fails at once (ENXIO) instead of
  // waiting, and one whose reader takes nothing is waited on in poll().
  fd_.reset(::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags));
  if (!fd_) RaiseOpenFailure(errno, target_, "cannot open");
  refuseOwnTerminal();
}

void FileWriter::refuseOwnTerminal() {
  if (IsOwnTerminal(fd_.get())) {
    // A display sent to the program's own terminal would garble the screen
    // it is shown on.
    fd_.reset();
    throw Failure(kPathFileAccessError, path_ + " is a terminal", path_);
  }
}

FileWriter::FileWriter(OnStandardOutput)
    : path_("-"), mode_(Mode::Append), buffer_(std::make_unique_for_overwrite<char[]>(kBufferCapacity)) {
  // A descriptor of its own, closed when the writer finishes; standard
  // output itself stays open, and its flags (shared with whoever else
  // writes there) are left as they are.
  fd_.reset(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3));
  if (!fd_) RaiseErrno(errno, "cannot write standard output", path_);
  refuseOwnTerminal();
}

bool FileWriter::tryBeside(const struct stat* old) {
  const mode_t mode = old ? static_cast<mode_t>(old->st_mode & 07777) : NewFileMode();
  fd_ = CreateTempBeside(target_, mode, tempPath_);
  way_ = Way::Beside;
  if (old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
    // The new file must belong to whom the old one did (the BBS account),
    // or the BBS may no longer read it. Where that is not allowed, the file
    // is written in place instead.
    if (::fchown(fd_.get(), old->st_uid, old->st_gid) != 0) {
      fd_.reset();
      ::unlink(tempPath_.c_str());
      tempPath_.clear();
      return false;
    }
    // A change of owner clears set-id bits: the mode is set again.
    ::fchmod(fd_.get(), mode);
  }
  if (mode_ == Mode::Append && old) {
    const UniqueFd from(::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!from) {
      // Not readable: the added part can still be appended in place.
      fd_.reset();
      ::unlink(tempPath_.c_str());
      tempPath_.clear();
      return false;
    }
    // A failure here is raised on; the constructor removes the temporary.
    const long long size = static_cast<long long>(old->st_size);
    const long long copied =
        CopyFileBytes(from.get(), 0, fd_.get(), 0, keep_ >= 0 && keep_ < size ? keep_ : size, path_);
    if (::lseek(fd_.get(), static_cast<off_t>(copied), SEEK_SET) < 0)
      RaiseErrno(errno, "cannot write " + path_, path_);
  }
  return true;
}

void FileWriter::openInPlace() {
  way_ = Way::InPlace;
  fd_ = CreateScratchFile();
}

// ---------------------------------------------------------------------------

void FileWriter::writeThroughBuffer(std::string_view bytes) {
  if (finished_) throw Failure(kDeviceIoError, "write after close of " + path_, path_);
  flushBuffer();
  if (bytes.size() >= kBufferCapacity) {
    writeAll(bytes.data(), bytes.size());
    return;
  }
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void FileWriter::writeOverlaidThroughBuffer(std::string_view row, std::size_t offset, std::string_view text) {
  if (!finished_ && row.size() <= kBufferCapacity) {
    flushBuffer();
    writeOverlaid(row, offset, text);
    return;
  }
  std::string whole(row);
  whole.replace(offset, text.size(), text);
  writeThroughBuffer(whole);
}

void FileWriter::writeLine(std::string_view bytes) {
  write(bytes);
  writeLineEnd();
}

void FileWriter::writeAll(const char* data, std::size_t size) {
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
  newLength_ += static_cast<long long>(size);
}

void FileWriter::flushBuffer() {
  const std::size_t size = used_;
  // Emptied first: after a failed write the bytes are not tried again.
  used_ = 0;
  writeAll(buffer_.get(), size);
}

void FileWriter::finish() {
  if (finished_) return;
  finished_ = true;
  flushBuffer();
  if (state_ == State::Open) state_ = State::Finished;
  if (way_ == Way::InPlace) return;  // the scratch file is copied from at install
  if (way_ == Way::Beside) SyncOrRaise(fd_.get(), path_);
  CloseOrRaise(fd_, path_);
}

// ---------------------------------------------------------------------------

void FileWriter::install() {
  switch (way_) {
    case Way::Device:
      break;
    case Way::Beside: {
      // Swapped in one step, so that the old file stays at hand under the
      // temporary name until the whole set is in place.
      if (::renameat2(AT_FDCWD, tempPath_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
        struct stat old {};
        if (::lstat(tempPath_.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
          // What took the file's name meanwhile (a folder) is no file to
          // replace: it gets its place back.
          ::renameat2(AT_FDCWD, tempPath_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE);
          throw Failure(kPathFileAccessError, path_ + " is not a regular file", path_);
        }
        oldPath_ = tempPath_;
      } else if (errno == ENOENT) {
        // No old file (any more): a plain rename.
        if (::rename(tempPath_.c_str(), target_.c_str()) != 0)
          RaiseErrno(errno, "cannot replace " + path_, path_);
      } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        // A file system without exchange: the old file is first moved to a
        // name of our own, then the new one takes its place.
        std::string keep;
        CreateTempBeside(target_, 0600, keep);  // only its name is wanted: closed at once
        if (::rename(target_.c_str(), keep.c_str()) != 0) {
          const int error = errno;
          ::unlink(keep.c_str());
          RaiseErrno(error, "cannot replace " + path_, path_);
        }
        if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
          const int error = errno;
          ::rename(keep.c_str(), target_.c_str());
          RaiseErrno(error, "cannot replace " + path_, path_);
        }
        oldPath_ = keep;
      } else {
        RaiseErrno(errno, "cannot replace " + path_, path_);
      }
      break;
    }
    case Way::InPlace:
      installInPlace();
      break;
  }
  state_ = State::Installed;
}

void FileWriter::installInPlace() {
  // Replace, and an append that cuts the old file's end, need the old
  // bytes to put back: read and write access.
  const bool overwrites = mode_ == Mode::Replace || keep_ >= 0;
  targetFd_.reset(::open(target_.c_str(), (overwrites ? O_RDWR : O_WRONLY) | O_CLOEXEC | O_NOCTTY));
  if (!targetFd_) RaiseOpenFailure(errno, target_, "cannot open");
  try {
    struct stat info {};
    if (::fstat(targetFd_.get(), &info) != 0) RaiseErrno(errno, "cannot write " + path_, path_);
    oldLength_ = static_cast<long long>(info.st_size);
    long long at = oldLength_;
    if (mode_ == Mode::Replace) at = 0;
    if (mode_ == Mode::Append && keep_ >= 0 && keep_ < oldLength_) at = keep_;
    if (at < oldLength_) {
      // The old bytes the new ones go over, to be put back should the set
      // not be completed.
      savedFd_ = CreateScratchFile();
      savedFrom_ = at;
      CopyFileBytes(targetFd_.get(), at, savedFd_.get(), 0, oldLength_ - at, path_);
    }
    CopyFileBytes(fd_.get(), 0, targetFd_.get(), at, newLength_, path_);
    if (::ftruncate(targetFd_.get(), static_cast<off_t>(at + newLength_)) != 0)
      RaiseErrno(errno, "cannot write " + path_, path_);
    SyncOrRaise(targetFd_.get(), path_);
  } catch (...) {
    restoreInPlace();
    throw;
  }
}

void FileWriter::restoreInPlace() noexcept {
  if (!targetFd_) return;
  try {
    if (savedFd_) {
      CopyFileBytes(savedFd_.get(), 0, targetFd_.get(), savedFrom_, oldLength_ - savedFrom_, path_);
    }
  } catch (...) {
    // Told to end, or out of room: as much as could be put back is.
  }
  if (::ftruncate(targetFd_.get(), static_cast<off_t>(oldLength_)) != 0) { /* nothing more to do */
  }
  ::fsync(targetFd_.get());
}

void FileWriter::undo() noexcept {
  if (state_ != State::Installed) return;
  switch (way_) {
    case Way::Device:
      break;
    case Way::Beside:
      if (!oldPath_.empty()) {
        ::rename(oldPath_.c_str(), target_.c_str());
      } else {
        ::unlink(target_.c_str());
      }
      SyncFolder(ParentDirectory(target_));
      break;
    case Way::InPlace:
      restoreInPlace();
      break;
  }
  state_ = State::Undone;
}

void FileWriter::settle() noexcept {
  if (state_ != State::Installed) return;
  if (!oldPath_.empty()) ::unlink(oldPath_.c_str());
  targetFd_.reset();
  savedFd_.reset();
  state_ = State::Settled;
}

void FileWriter::commit() { CommitTogether({this}); }

void CommitTogether(const std::vector<FileWriter*>& writers) {
  for (FileWriter* writer : writers) writer->finish();
  std::size_t installed = 0;
  try {
    for (; installed < writers.size(); ++installed) {
      if (writers[installed]->state_ == FileWriter::State::Finished ||
          writers[installed]->state_ == FileWriter::State::Open) {
        writers[installed]->install();
      }
    }
  } catch (...) {
    while (installed > 0) writers[--installed]->undo();
    throw;
  }
  // The folders are synced once every file is in place, so that the set
  // changes in the shortest time: a kill between two renames is the one
  // moment at which it is mixed.
  std::vector<std::string> synced;
  for (FileWriter* writer : writers) {
    if (writer->way_ != FileWriter::Way::Beside) continue;
    const std::string folder = ParentDirectory(writer->target_);
    if (std::find(synced.begin(), synced.end(), folder) != synced.end()) continue;
    SyncFolder(folder);
    synced.push_back(folder);
  }
  for (FileWriter* writer : writers) writer->settle();
}

void WriteWholeFile(const std::string& hostPath, std::string_view bytes) {
  AtomicFileWriter writer(hostPath);
  writer.write(bytes);
  writer.commit();
}
