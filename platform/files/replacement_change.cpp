#include "platform/files/replacement_change.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/files/file_attributes.h"
#include "platform/files/file_copy.h"
#include "platform/files/file_errors.h"
#include "platform/files/temp_files.h"
#include "platform/process/failure.h"

namespace {

// A replaced file at least this large is let go on a thread of its own.
constexpr long long kFreedInTheBackground = 64LL * 1024 * 1024;

}  // namespace

ReplacementChange::ReplacementChange(const ReservedFile& reserved)
    : FileChange(reserved.given, reserved.target), oldId_(reserved.exists ? IdOf(reserved.info) : FileId{}) {}

std::unique_ptr<ReplacementChange> ReplacementChange::Open(ReservedFile& reserved) {
  std::unique_ptr<ReplacementChange> change(new ReplacementChange(reserved));
  if (!reserved.exists) {
    change->makeTemporary(nullptr, -1);
    return change;
  }
  if (!change->makeTemporary(&reserved.info, reserved.fd.get())) return nullptr;
  // Kept open and locked: after the swap it holds the old file under the
  // temporary name, which no cleaner may take while the set lives.
  change->targetFd_ = std::move(reserved.fd);
  change->oldLength_ = static_cast<long long>(reserved.info.st_size);
  return change;
}

std::unique_ptr<ReplacementChange> ReplacementChange::BreakingLink(ReservedFile& reserved, NewBytes mode,
                                                                   long long keep, ChangeContext& set) {
  const std::string linked = "has other hard links in a folder others may write";
  const std::string folder = ParentDirectory(reserved.target);
  const auto refuse = [&](const std::string& because) {
    throw Failure::Found(kPathFileAccessError, reserved.given, linked + ": " + because, EPERM);
  };
  if (!set.mayWrite(folder)) refuse("no new file can be made beside it");
  set.cleanFolder(folder);
  std::unique_ptr<ReplacementChange> change = Open(reserved);
  if (!change) refuse("a new file cannot keep its owner and attributes");
  if (mode == NewBytes::AtTheEnd) {
    try {
      change->copyKeptBytes(keep);
    } catch (...) {
      change->discard();
      throw;
    }
  }
  set.tell(change->path_ + " " + linked + ": written as a new file, the other names keep the old bytes");
  return change;
}

bool ReplacementChange::makeTemporary(const struct stat* old, int oldFd) {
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
  out_ = std::move(temp);
  return true;
}

void ReplacementChange::copyKeptBytes(long long keep) {
  const long long kept = keep >= 0 && keep < oldLength_ ? keep : oldLength_;
  const UniqueFd from = openOldFile(oldId_, path_);
  if (CopyFileBytes(from.get(), 0, out_.get(), 0, kept, path_) != kept) {
    throw Failure(kDeviceIoError, path_ + " changed while it was copied", path_);
  }
  firstByteAt_ = kept;
}

std::optional<JournalEntry> ReplacementChange::entry() const {
  JournalEntry e;
  e.target = target_;
  e.kind = JournalEntry::Kind::Replace;
  if (!newId_) {
    struct stat info {};
    if (::fstat(out_.get(), &info) == 0) newId_ = IdOf(info);
  }
  e.file = newId_;
  e.old = oldId_;
  e.temp = tempPath_;
  e.keep = keepPath_;
  return e;
}

void ReplacementChange::keepOldFile(JournalEntry& entry) {
  // The name is made, empty, so that no other writer takes it; the rename
  // of the old file then goes over it.
  const UniqueFd placeholder =
      CreateTempFile(ParentDirectory(entry.target), entry.target, 0600, entry.keep, path_);
  keepPath_ = entry.keep;
}

void ReplacementChange::dropForwardLeftovers() noexcept {
  if (oldId_) ::unlink(tempPath_.c_str());
  if (!keepPath_.empty()) ::unlink(keepPath_.c_str());
}

void ReplacementChange::closeDescriptors(bool committed, std::vector<UniqueFd>& freed) noexcept {
  out_.reset();
  if (committed && targetFd_ && oldLength_ >= kFreedInTheBackground) freed.push_back(std::move(targetFd_));
  targetFd_.reset();
}

bool ReplacementChange::discard() noexcept {
  out_.reset();
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
  return true;
}
