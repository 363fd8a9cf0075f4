#include "platform/files/append_change.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <stdexcept>

#include "platform/files/commit_journal.h"
#include "platform/files/file_copy.h"
#include "platform/files/file_errors.h"
#include "platform/process/failure.h"

namespace {

// The bytes of `fd` (the file at `path`) from `from` to `to`.
std::string ReadPart(const UniqueFd& fd, const std::string& path, long long from, long long to) {
  std::string bytes(static_cast<std::size_t>(to - from), '\0');
  if (const int error = PreadAll(fd.get(), bytes.data(), bytes.size(), from); error != 0)
    RaiseErrno(error == kEndedFirst ? EIO : error, "cannot read " + path, path);
  return bytes;
}

}  // namespace

AppendChange::AppendChange(const ReservedFile& reserved, CommitJournal* journal)
    : FileChange(reserved.given, reserved.target), journal_(journal), id_(IdOf(reserved.info)) {}

std::unique_ptr<AppendChange> AppendChange::Open(ReservedFile& reserved, long long keep, ChangeContext& set) {
  std::unique_ptr<AppendChange> change(new AppendChange(reserved, set.journalForChangeInPlace()));
  AppendChange& c = *change;
  c.out_ = std::move(reserved.fd);
  // Read under the lock: no other writer of the file is at work now.
  c.oldLength_ = static_cast<long long>(reserved.info.st_size);
  c.cutAt_ = keep >= 0 && keep < c.oldLength_ ? keep : c.oldLength_;
  // The journal keeps the old end it cuts (J6 bounds it): only a record's
  // few KiB are ever cut.
  if (c.oldLength_ - c.cutAt_ > kLongestCutEnd)
    throw std::logic_error("an added part that cuts too much of " + c.path_);
  if (c.cutAt_ < c.oldLength_) c.tail_ = ReadPart(c.openOldFile(c.id_, c.target_), c.target_, c.cutAt_, c.oldLength_);
  c.firstByteAt_ = c.cutAt_;
  c.writebackFrom_ = c.cutAt_;
  if (c.journal_) c.journal_->record(*c.entry());
  return change;
}

void AppendChange::beforeFirstByte() {
  if (journalled_) return;
  // The journal holds the old length before the first new byte arrives.
  if (journal_) {
    journal_->flush();
    assert(journal_->onTheDisk(target_));  // J1
  }
  journalled_ = true;
  if (cutAt_ < oldLength_ && ::ftruncate(out_.get(), static_cast<off_t>(cutAt_)) != 0)
    RaiseErrno(errno, "cannot write " + path_, path_);
}

void AppendChange::finish(long long) {
  if (cutAt_ < oldLength_) beforeFirstByte();
}

std::optional<JournalEntry> AppendChange::entry() const {
  JournalEntry e;
  e.target = target_;
  e.kind = JournalEntry::Kind::Append;
  e.file = id_;
  e.oldLength = oldLength_;
  e.cutAt = cutAt_;
  e.tail = tail_;
  return e;
}

bool AppendChange::discard() noexcept {
  if (!journalled_) return true;
  try {
    ApplyEntry(*entry(), CommitWay::Back, Interruption::Never);
  } catch (...) {
    // Out of memory too: told as old bytes not put back, never an end of
    // the program in the middle of an undo.
    return false;
  }
  return true;
}
