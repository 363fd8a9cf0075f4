#include "platform/files/overwrite_change.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_copy.h"
#include "platform/files/file_errors.h"
#include "platform/files/temp_files.h"
#include "platform/process/failure.h"

OverwriteChange::OverwriteChange(const ReservedFile& reserved)
    : FileChange(reserved.given, reserved.target), id_(IdOf(reserved.info)) {}

std::unique_ptr<OverwriteChange> OverwriteChange::Open(ReservedFile& reserved, ChangeContext& set) {
  set.journalForChangeInPlace();
  std::unique_ptr<OverwriteChange> change(new OverwriteChange(reserved));
  OverwriteChange& c = *change;
  c.targetFd_ = std::move(reserved.fd);
  c.oldLength_ = static_cast<long long>(reserved.info.st_size);
  // The scratch and saved copies go beside the file, or to the program's
  // folder where the file's own folder takes none: never to a shared
  // temporary folder that may be full or small.
  std::string folder = ParentDirectory(c.target_);
  if (!set.mayWrite(folder)) {
    folder = set.programFolder();
    // Where not even the program's folder takes one (a set without a
    // journal), the shared temporary folder is all that is left.
    if (!set.mayWrite(folder)) folder = TemporaryFolder();
    c.failurePath_ = folder;
  }
  set.cleanFolder(folder);
  c.out_ = CreateTempFile(folder, c.target_, 0600, c.scratchPath_, c.failurePath_);
  return change;
}

void OverwriteChange::prepareForward() {
  const std::string folder = ParentDirectory(scratchPath_);
  savedFd_ = CreateTempFile(folder, target_, 0600, savedPath_, failurePath_);
  const UniqueFd from = openOldFile(id_, target_);
  const long long copied = CopyFileBytes(from.get(), 0, savedFd_.get(), 0, oldLength_, failurePath_);
  if (copied != oldLength_) throw Failure(kDeviceIoError, path_ + " changed while it was copied", path_);
  while (::fdatasync(savedFd_.get()) != 0) {
    if (errno != EINTR) RaiseErrno(errno, "cannot write " + failurePath_, failurePath_);
  }
}

std::optional<JournalEntry> OverwriteChange::entry() const {
  JournalEntry e;
  e.target = target_;
  e.kind = JournalEntry::Kind::Overwrite;
  e.file = id_;
  e.oldLength = oldLength_;
  e.newLength = newLength_;
  e.saved = savedPath_;
  e.scratch = scratchPath_;
  return e;
}

void OverwriteChange::dropForwardLeftovers() noexcept {
  ::unlink(scratchPath_.c_str());
  ::unlink(savedPath_.c_str());
}

void OverwriteChange::closeDescriptors(bool, std::vector<UniqueFd>&) noexcept {
  out_.reset();
  targetFd_.reset();
  savedFd_.reset();
}

bool OverwriteChange::discard() noexcept {
  out_.reset();
  savedFd_.reset();
  if (!scratchPath_.empty()) ::unlink(scratchPath_.c_str());
  if (!savedPath_.empty()) ::unlink(savedPath_.c_str());
  scratchPath_.clear();
  savedPath_.clear();
  return true;
}
