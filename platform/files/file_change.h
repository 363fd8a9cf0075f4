#pragma once
// One file's part in a set's commit (file_set.h), as the writer of its new
// bytes sees it: one class for each kind of change, each in a file of its
// own:
// - DeviceChange (device_change.h): a device, a pipe or standard output,
//   written as the bytes come; nothing to keep, nothing to take back;
// - ReplacementChange (replacement_change.h): a new file beside the target
//   that takes its name at the commit;
// - AppendChange (append_change.h): more bytes at the end of the file, in
//   place, after its old length (and the old end it cuts) is in the journal;
// - OverwriteChange (overwrite_change.h): the bytes gathered in a scratch
//   file and written over the file in place at the commit, once a copy of
//   its old bytes is on the disk.
// Each owns its opening, its journal record, what must be on the disk
// before "forward", its undo or discard, its leftovers and its descriptors;
// the set only loops over them through this interface, and the writer
// (file_writer.h) only buffers the bytes and hands them to descriptor().
// The steps of the records themselves, shared with the next start's
// recovery, are journal_steps.h's.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/files/flushes_together.h"
#include "platform/files/journal_lines.h"
#include "platform/process/unique_fd.h"

class CommitJournal;

// What the caller asked of a file: its whole new content, or more bytes at
// its end.
enum class NewBytes { Whole, AtTheEnd };

// A file of a set as the set's reservation found it: where its path leads,
// what is there, and the target open for writing with its lock.
struct ReservedFile {
  std::string given;   // the path as given
  std::string target;  // absolute, links followed
  bool exists = false;
  struct stat info {};
  UniqueFd fd;         // a regular target, open for writing and locked
  int openError = 0;   // why it could not be opened for writing
  bool taken = false;  // a writer has it
};

// What a change asks of the set it belongs to while it opens.
class ChangeContext {
 public:
  // The set's journal, opened (with its lock) unless that was done: a set
  // of one file replaced whole takes one too, for a change written in
  // place. Null for a set whose program folder takes no journal.
  virtual CommitJournal* journalForChangeInPlace() = 0;
  // Whether this process may make files in `folder` (asked once each).
  virtual bool mayWrite(const std::string& folder) = 0;
  // Removes the temporary files that no live writer holds from `folder`,
  // once for the set.
  virtual void cleanFolder(const std::string& folder) = 0;
  // The program's own folder, absolute: the journal's.
  virtual const std::string& programFolder() const = 0;
  // A line worth telling the operator.
  virtual void tell(const std::string& line) = 0;

 protected:
  ~ChangeContext() = default;
};

class FileChange {
 public:
  virtual ~FileChange() = default;
  FileChange(const FileChange&) = delete;
  FileChange& operator=(const FileChange&) = delete;

  // The path as given, for messages.
  const std::string& path() const { return path_; }
  // The file that gets the bytes: absolute, links followed ("-" for
  // standard output).
  const std::string& target() const { return target_; }
  // What a failed write or flush names: the path, or the folder that holds
  // a scratch file.
  const std::string& failurePath() const { return failurePath_; }

  // Where the new bytes go: a device or temporary, scratch or target file.
  int descriptor() const { return out_.get(); }
  // Whether they go as they come (a device or pipe, which may take none for
  // a while), or at positions of a file, from firstByteAt() on, with the
  // writeback started from writebackFrom() on.
  virtual bool streamed() const { return false; }
  long long firstByteAt() const { return firstByteAt_; }
  long long writebackFrom() const { return writebackFrom_; }
  // Called before each write of new bytes to the file: what must be on the
  // disk before the first one (an append's record).
  virtual void beforeFirstByte() {}
  // Every new byte has been written: `written` of them.
  virtual void finish(long long written) { (void)written; }

  // The steps of a commit:
  // - the flush of its new bytes, where they are kept on the disk;
  virtual std::optional<SyncJob> dataFlush() const { return SyncJob{out_.get(), false}; }
  // - what must be on the disk before "forward" (a write in place: a copy
  //   of the old bytes);
  virtual void prepareForward() {}
  // - its journal entry, recorded before "forward", where the forward play
  //   has something to do (a file to swap, bytes to write over in place);
  virtual std::optional<JournalEntry> forwardEntry() const { return std::nullopt; }
  // - its journal entry, for undoing it; none where nothing can be undone;
  virtual std::optional<JournalEntry> entry() const = 0;
  // - where no swap of two names is offered: a name of its own for the old
  //   file in `entry`, made here, which the set's journal then holds before
  //   it is used;
  virtual void keepOldFile(JournalEntry& entry);
  // - what the forward play leaves, removed;
  virtual void dropForwardLeftovers() noexcept {}
  // - its descriptors closed, and with them its locks; one that the commit
  //   let go of that takes long to close goes to `freed` instead.
  virtual void closeDescriptors(bool committed, std::vector<UniqueFd>& freed) noexcept;
  // Without a commit: the file as it was, temporary files gone. False when
  // it could not be put back.
  virtual bool discard() noexcept = 0;

 protected:
  FileChange(std::string path, std::string target);
  // The target open for reading its old bytes, when it is still the file
  // `old` (the one the set holds locked): Failure(57) when another file has
  // taken its name since; an open that fails names `named`.
  UniqueFd openOldFile(const FileId& old, const std::string& named) const;

  std::string path_;
  std::string target_;
  std::string failurePath_;
  UniqueFd out_;
  long long firstByteAt_ = 0;
  long long writebackFrom_ = 0;
};
