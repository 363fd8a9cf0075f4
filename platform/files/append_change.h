#pragma once
// More bytes at the end of a regular file, appended in place. Its journal
// entry holds the file's identity and old length, and the old end it cuts
// off (a few KiB at most), and is on the disk before the first new byte
// reaches the file (J1 of commit_journal.h); an added part costs what it
// adds. Undone, the file is cut back to its old length with its old end.

#include <memory>
#include <string>

#include "platform/files/file_change.h"

class AppendChange final : public FileChange {
 public:
  // Appends to `reserved`'s regular file (its descriptor, open and locked,
  // is taken over) after its first `keep` bytes, or all of them; what
  // followed them is cut.
  static std::unique_ptr<AppendChange> Open(ReservedFile& reserved, long long keep, ChangeContext& set);

  // The journal on the disk, and the old end cut, before the first new byte.
  void beforeFirstByte() override;
  // Nothing may have been added, but the old end is still cut.
  void finish(long long written) override;
  std::optional<JournalEntry> entry() const override;
  bool discard() noexcept override;

 private:
  AppendChange(const ReservedFile& reserved, CommitJournal* journal);

  CommitJournal* journal_;  // the set's, which outlives this change's writes
  FileId id_;
  long long oldLength_ = 0;  // the file's length before
  long long cutAt_ = 0;      // where the new bytes go
  std::string tail_;         // the old bytes from cutAt_ on
  bool journalled_ = false;  // the journal covers the file's change
};
