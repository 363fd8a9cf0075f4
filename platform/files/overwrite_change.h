#pragma once
// A new version of a regular file that cannot be replaced by a new file
// beside it (other hard links elsewhere, a folder this process may not
// write, an owner or attributes a new file cannot keep): the bytes are
// gathered in a scratch file beside it (or, where its folder takes none, in
// the program's folder) and written over the file in place at the commit,
// once a copy of its old bytes is on the disk beside the scratch file.

#include <memory>
#include <string>

#include "platform/files/file_change.h"

class OverwriteChange final : public FileChange {
 public:
  // The scratch file for `reserved`'s regular file, whose descriptor (open
  // and locked) is taken over.
  static std::unique_ptr<OverwriteChange> Open(ReservedFile& reserved, ChangeContext& set);

  void finish(long long written) override { newLength_ = written; }
  // A copy of the old bytes beside the scratch file, on the disk.
  void prepareForward() override;
  std::optional<JournalEntry> forwardEntry() const override { return entry(); }
  std::optional<JournalEntry> entry() const override;
  // The scratch file and the copy of the old bytes.
  void dropForwardLeftovers() noexcept override;
  void closeDescriptors(bool committed, std::vector<UniqueFd>& freed) noexcept override;
  bool discard() noexcept override;

 private:
  explicit OverwriteChange(const ReservedFile& reserved);

  UniqueFd targetFd_;  // the file, open for writing and locked
  FileId id_;
  long long oldLength_ = 0;
  long long newLength_ = 0;
  std::string scratchPath_;
  std::string savedPath_;  // the copy of the old bytes
  UniqueFd savedFd_;
};
