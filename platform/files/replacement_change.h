#pragma once
// A new version of a regular file, or of none yet: the bytes go to a
// temporary file beside it (temp_files.h), which takes the file's name at
// the commit (journal_steps.h's replacement: swapped in one step where the
// file system can, else the old file moves to a name of its own first).
// The new file keeps the old one's owner, group, mode, ACLs and extended
// attributes. Also a file with other hard links in a folder that others
// may write (shared_folders.h), for more bytes at its end too: the other
// names keep the old bytes.

#include <memory>
#include <string>

#include "platform/files/file_change.h"

class ReplacementChange final : public FileChange {
 public:
  // The temporary file beside `reserved`'s target; with an old file there,
  // its descriptor (open and locked) is taken over. Null, with nothing
  // made and nothing taken, where the new file cannot keep the old one's
  // owner and attributes.
  static std::unique_ptr<ReplacementChange> Open(ReservedFile& reserved);
  // The same for a file with other hard links in a folder others may
  // write: never written in place, with `mode` Append after a copy of the
  // old bytes it keeps (the first `keep`, or all). The set is told that
  // the other names keep the old bytes. Failure(75) where no such file can
  // be made.
  static std::unique_ptr<ReplacementChange> BreakingLink(ReservedFile& reserved, NewBytes mode,
                                                         long long keep, ChangeContext& set);

  std::optional<JournalEntry> forwardEntry() const override { return entry(); }
  std::optional<JournalEntry> entry() const override;
  void keepOldFile(JournalEntry& entry) override;
  // What a swap left under the temporary name is the old file.
  void dropForwardLeftovers() noexcept override;
  // The old file's descriptor, when large, is let go of on a thread of its
  // own: its last close frees its blocks.
  void closeDescriptors(bool committed, std::vector<UniqueFd>& freed) noexcept override;
  bool discard() noexcept override;

 private:
  explicit ReplacementChange(const ReservedFile& reserved);
  // Makes the temporary file; false, with none left, where it cannot keep
  // the owner and attributes of the old file (`old`, open as `oldFd`).
  bool makeTemporary(const struct stat* old, int oldFd);
  // An added part: the old bytes it keeps come first in the new file.
  void copyKeptBytes(long long keep);

  UniqueFd targetFd_;     // the old file, open for writing and locked
  FileId oldId_;          // the old file, when there was one
  mutable FileId newId_;  // the new file, as made (or once asked)
  std::string tempPath_;
  std::string keepPath_;  // without a swap: where the old file went
  long long oldLength_ = 0;
};
