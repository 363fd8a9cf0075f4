#pragma once
// A set of files that change together, committed as one (commit_journal.h):
// afterwards every file holds its whole new version, or, after a failure, a
// signal or a kill, every file its whole old one. The set reserves its
// files (their locks taken all at once), chooses for each the kind of
// change that its path calls for (file_change.h), gives each a writer
// (file_writer.h), and at the commit loops over the changes: every new byte
// on the disk, the files flushed at the same time, what must be there
// before "forward", the journal's entries and its "forward", then the very
// play of the entries that the next start's recovery runs (journal_steps.h),
// and the leftovers removed. While a set is open it holds the lock of its
// journal and a write lock on each regular file it changes
// (write_locks.h), so that another writer of the same files waits for it;
// it removes the temporary files that no live writer holds from the
// folders it writes in.

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/commit_journal.h"
#include "platform/files/file_change.h"
#include "platform/files/file_paths.h"
#include "platform/files/write_locks.h"

class FileWriter;

// What a set tells while it works.
struct SetNotices {
  // A wait for another writer of the same files has lasted a second.
  WaitNotice waiting;
  // A journal left by a writer that ended was finished or undone first.
  std::function<void(const CommitRecovery&)> recovered;
  // Anything else worth a line: the program's folder takes no journal.
  std::function<void(const std::string&)> told;
};

class FileSet final : private ChangeContext {
 public:
  // `journalFolder` is the program's own folder (made absolute here): the
  // set's journal is kept there, and the scratch files of files whose own
  // folder takes none. `scans`, where given, holds what the caller has
  // looked at on the way to the set (the same work: a generation), and the
  // set's own looks go there too; it must outlive the set.
  explicit FileSet(const std::string& journalFolder, SetNotices notices = {}, FolderScans* scans = nullptr);
  // A set of one file replaced whole (a settings or style file) takes no
  // journal where the temporary file, its flush, the rename and the
  // folder's flush give the guarantee on their own; one written in place
  // or added to still does.
  struct OneWholeFile {};
  FileSet(const std::string& journalFolder, OneWholeFile);
  // Without commit: every file is left as it was before, temporary files
  // removed. Undoing is never cut short by a signal.
  ~FileSet();
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  // Takes the journal's lock and the locks of the files among `hostPaths`
  // (links followed), all at once: while one is held by another writer,
  // none is held and the wait is for that one, so that two sets never wait
  // for each other. Nothing is opened for writing yet. Optional: replace()
  // and append() reserve their file themselves. Failure(75) for a path
  // named twice, or two paths of one file.
  void reserve(const std::vector<std::string>& hostPaths);
  // A writer of the whole new content of `hostPath`.
  FileWriter& replace(const std::string& hostPath);
  // A writer of more bytes at the end of `hostPath` (a missing file is
  // created). With `keep`, only the old file's first `keep` bytes come
  // before the new ones: what followed them is cut (a device or pipe is
  // written to as it is).
  FileWriter& append(const std::string& hostPath, long long keep = -1);
  // A writer of standard output (its path in messages is "-"), written as
  // the bytes come. Failure(75) when it is the program's own terminal.
  FileWriter& standardOutput();

  // Puts every file in place together, or none (the failure is raised).
  void commit();

  // The descriptor that reserve() holds for `hostPath`: the regular file
  // the path leads to, open for writing only and locked, so that what is
  // read of it is the file the set changes. -1 for a path not reserved, one
  // that names no regular file (none yet, a device), one that could not be
  // opened (its writer says why), or one whose writer has been made.
  int lockedDescriptor(const std::string& hostPath) const;

  // The folder listings of this set's work (for path lookups of the caller
  // too), read once each.
  FolderScans& scans() { return *scans_; }

 private:
  enum class State { Open, Committed, Given };

  ReservedFile& reservation(const std::string& hostPath);
  // A writer of `path` with the change that `open` makes, added to the set.
  FileWriter& add(std::string path, const std::function<std::unique_ptr<FileChange>()>& open);
  // The change that `reserved` calls for, as `mode` asks (`keep` as for
  // append()).
  std::unique_ptr<FileChange> openChange(ReservedFile& reserved, NewBytes mode, long long keep);
  // Opens the journal (and takes its lock) unless that was done or cannot
  // be, or the set is of one file replaced whole and `change` is no change
  // in place; journal_ is then the journal, or null for a set without one.
  // True when this call had to wait for another writer of the journal.
  enum class JournalFor { AnyChange, ChangeInPlace };
  bool openJournal(JournalFor change);
  // What the changes ask of their set (file_change.h).
  CommitJournal* journalForChangeInPlace() override;
  bool mayWrite(const std::string& folder) override;
  void cleanFolder(const std::string& folder) override;
  const std::string& programFolder() const override { return journalFolder_; }
  void tell(const std::string& line) override;

  std::string absolute(const std::string& path);
  void lockTargets(const std::vector<ReservedFile*>& reserved);
  // Looks at each file again (closing what was opened): another writer may
  // have made, removed or replaced it.
  static void LookAgain(const std::vector<ReservedFile*>& reserved);
  // The change of the writer of `target`, or null.
  FileChange* changeOf(const std::string& target);
  void applyForward();
  void dropForwardLeftovers() noexcept;
  [[noreturn]] void rollBack(std::exception_ptr failure);
  void giveUp() noexcept;
  void release() noexcept;

  std::string journalFolder_;
  std::string here_;  // the current folder, for relative paths
  SetNotices notices_;
  FolderScans ownScans_;
  FolderScans* scans_;  // the caller's, or ownScans_
  std::unique_ptr<CommitJournal> journal_;
  bool unjournaled_ = false;   // the program's folder takes no journal
  bool oneWholeFile_ = false;  // a journal only for a file written in place
  std::vector<std::unique_ptr<ReservedFile>> reserved_;
  std::vector<std::unique_ptr<FileWriter>> writers_;
  std::set<std::string> cleaned_;
  std::map<std::string, bool> writable_;
  State state_ = State::Open;
};

// Writes `bytes` as the complete new content of `hostPath`, with the
// journal (should one be needed) in `journalFolder`.
void WriteWholeFile(const std::string& hostPath, std::string_view bytes,
                    const std::string& journalFolder = ".");
