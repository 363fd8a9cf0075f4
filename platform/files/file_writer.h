#pragma once
// Writing files so that a failure, a signal, kill -9 or a power loss never
// leaves half a file, nor half of a set of files, behind.
//
// Files that must change together are one FileSet. Its writers share one
// journal (commit_journal.h) in the program's own folder, and the set is
// committed as a whole: afterwards every file holds its whole new version,
// or, after a failure, a signal or a kill, every file its whole old one
// (the next start of the program finishes or undoes what a killed set
// left). How a file gets its new bytes depends on what its path names
// (symbolic links are followed to their target, also one that does not
// exist yet, where the kernel would follow them; file_paths.h):
// - a new version of a regular file, or of none yet: the bytes go to a
//   temporary file beside it (temp_files.h), which takes the file's name
//   at the commit. The new file keeps the old one's owner, group, mode, ACLs
//   and extended attributes.
// - more bytes at the end of a regular file: appended in place. The journal
//   holds the file's old length (and the old end it cuts off) before the
//   first new byte reaches the file; an added part costs what it adds.
// - a regular file with other hard links in a folder that others may write
//   (shared_folders.h): a new file beside it, as a new version is, also for
//   more bytes at its end (after a copy of its old bytes): another user may
//   have linked it to a file of this process's, whose bytes are not to
//   change. The other names keep the old bytes; a note says so.
// - a new version of a regular file with other hard links elsewhere, in a
//   folder this process may not write, or whose owner or attributes cannot
//   be kept:
//   the bytes are gathered in a scratch file beside it (or, where its folder
//   takes none, in the program's folder) and written over the file in place
//   at the commit, once a copy of its old bytes is on the disk beside the
//   scratch file.
// - a device or pipe (/dev/null, /dev/full, a FIFO, /dev/stdout, a terminal
//   other than the program's own), and standard output: written directly
//   as the bytes come; there is nothing to keep, nothing to take back.
// A file that is read-only for this process is refused (75) like a
// directory, the program's own terminal (75, own_terminal.h) or an empty
// path (76).
//
// Every write, flush, sync and close is checked; errors raise the Failure
// for their errno (61 disk full, 70 read-only, 75 no access, 76 missing
// directory ...), naming the file, or the folder that holds a scratch file.
// Writes check for an ending signal (termination.h), and a pipe that takes
// no bytes is waited on with poll, never blocked in write; putting old
// bytes back is never cut short by one. Writeback to the disk starts while
// the bytes are written, and the files of a set are flushed at the same
// time. While a set is open it holds the lock of its journal and a write
// lock on each regular file it changes (write_locks.h), so that another
// writer of the same files waits for it; it removes the temporary files
// that no live writer holds from the folders it writes in.

#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/commit_journal.h"
#include "platform/files/file_paths.h"
#include "platform/files/flushes_together.h"
#include "platform/process/unique_fd.h"
#include "platform/files/write_locks.h"

// memcpy kept out of line: inlined for these short variable-length pieces
// the compiler picks a string instruction that is slower than the call.
void CopyBytes(char* to, const char* from, std::size_t count);

class FileSet;
class WriteBehind;

class FileWriter {
 public:
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void write(std::string_view bytes) {
    if (bytes.size() <= capacity_ - used_ && !finished_) {
      CopyBytes(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    } else {
      writeThroughBuffer(bytes);
    }
  }
  void write(char byte) { write(std::string_view(&byte, 1)); }
  // Room to build bytes in place: at least `size` free bytes of the buffer
  // (`size` at most kMostRoom), valid until the next call on this writer.
  // advance(count) then takes the first `count` of them as written. A row
  // built there is copied once, and the buffer is checked once for it.
  static constexpr std::size_t kMostRoom = 64 * 1024;
  char* room(std::size_t size) {
    if (size > capacity_ - used_ || finished_) makeRoom(size);
    return buffer_.get() + used_;
  }
  void advance(std::size_t count) { used_ += count; }
  // CR LF, stored directly: it ends every row.
  void writeLineEnd() {
    if (capacity_ - used_ >= 2 && !finished_) {
      buffer_[used_] = '\r';
      buffer_[used_ + 1] = '\n';
      used_ += 2;
    } else {
      writeThroughBuffer(std::string_view("\r\n", 2));
    }
  }
  // The bytes followed by CR LF.
  void writeLine(std::string_view bytes);

  const std::string& path() const { return path_; }
  // The bytes written through this writer so far (an added part's old
  // bytes not counted).
  long long written() const { return newLength_ + static_cast<long long>(used_); }

 private:
  friend class FileSet;
  enum class Mode { Replace, Append };
  enum class Way { Device, Beside, Append, Overwrite };
  struct Reserved;

  FileWriter(FileSet& set, Reserved& reserved, Mode mode, long long keep);
  struct OnStandardOutput {};
  FileWriter(FileSet& set, OnStandardOutput);

  // Large enough that the system calls cost little against the copying; a
  // generation holds three of these. A buffer starts small, so that a short
  // file costs no mapping of memory, and grows once it fills.
  static constexpr std::size_t kBufferCapacity = 512 * 1024;
  static constexpr std::size_t kFirstBufferCapacity = 16 * 1024;
  void writeThroughBuffer(std::string_view bytes);
  void makeRoom(std::size_t size);
  void flushBuffer();
  // Append: the journal on the disk (and the old end cut) before the first
  // new byte reaches the file.
  void beforeFirstByte();
  void waitForWriteBehind();
  // Whether the full buffer grew (once) instead of being written out.
  bool grewBuffer();
  void writeAll(const char* data, std::size_t size);
  void writeToDevice(const char* data, std::size_t size);
  void startWriteback(bool all);

  void open(Reserved& reserved, Mode mode, long long keep);
  void openDevice(int flags);
  void refuseOwnTerminal();
  bool openBeside(const struct stat* old, int oldFd);
  // A regular file with other hard links in a folder others may write
  // (shared_folders.h): never written in place, but as a new file beside
  // it, an added part after a copy of the old bytes it keeps. Failure(75)
  // where no such file can be made.
  static bool MustBreakLink(const struct stat& file, const std::string& folder);
  void openBreakingLink(Reserved& reserved, Mode mode, long long keep);
  void openAppend(Reserved& reserved, long long keep);
  void openOverwrite(Reserved& reserved);
  // Flushes the buffer; nothing may be written afterwards.
  void finish();
  // Overwrite: a copy of the target's old bytes beside the scratch file,
  // on the disk.
  void saveOldBytes();
  // The journal entry of this writer's change (none for a device).
  JournalEntry entry() const;
  // The steps of a commit, each of this writer's kind of change (the set
  // loops over its writers):
  // - whether its bytes are kept on the disk (a device's are not);
  bool keepsBytes() const { return way_ != Way::Device; }
  // - the flush of its new bytes;
  SyncJob dataFlush() const { return SyncJob{fd_.get(), false}; }
  // - whether the set's forward play carries it (a file to swap or to
  //   write over in place), and whether that writes in place (J1: its
  //   entry must be on the disk first);
  bool playedForward() const { return way_ == Way::Beside || way_ == Way::Overwrite; }
  bool writesInPlace() const { return way_ == Way::Overwrite; }
  // - what must be on the disk before "forward" (a write in place: a copy
  //   of the old bytes);
  void prepareForward();
  // - what the forward play leaves, removed; or, undone, forgotten;
  void dropForwardLeftovers() noexcept;
  void forgetLeftovers() noexcept;
  // - its descriptors closed, and with them its locks; that of a large old
  //   file replaced by the commit goes to `freed` instead.
  void closeDescriptors(bool committed, std::vector<UniqueFd>& freed) noexcept;
  // Without a commit: the file as it was, temporary files gone. False when
  // the old bytes of an append could not be put back.
  bool discard() noexcept;

  FileSet& set_;
  std::string path_;         // as given
  std::string target_;       // the file that gets the bytes: absolute, links followed
  std::string failurePath_;  // what a failed write names
  Way way_ = Way::Device;
  bool finished_ = false;
  UniqueFd fd_;            // where the bytes go: device, temporary, target (Append) or scratch file
  UniqueFd targetFd_;      // Beside with an old file, Overwrite: the target, open for writing and locked
  FileId oldId_;           // the target before, when there was one
  std::string tempPath_;   // Beside: the temporary file; Overwrite: the scratch file
  std::string savedPath_;  // Overwrite: the copy of the old bytes
  std::string keepPath_;   // Beside without a swap: where the old file went
  UniqueFd savedFd_;
  long long oldLength_ = 0;  // the target's length before
  long long cutAt_ = 0;      // Append: where the new bytes go
  std::string tail_;         // Append: the old bytes from cutAt_ on
  bool journalled_ = false;  // Append: the journal covers the file's change
  long long position_ = 0;   // where the next byte goes in fd_
  long long newLength_ = 0;  // bytes written so far
  long long writebackFrom_ = 0;
  mutable FileId newId_;  // Beside: the new file, as made (or once asked)
  std::unique_ptr<char[]> buffer_;
  std::unique_ptr<char[]> spare_;        // filled while the thread writes buffer_'s bytes
  std::unique_ptr<WriteBehind> behind_;  // once the file has filled a full buffer
  std::size_t capacity_ = kFirstBufferCapacity;
  std::size_t used_ = 0;
};

// What a set tells while it works.
struct SetNotices {
  // A wait for another writer of the same files has lasted a second.
  WaitNotice waiting;
  // A journal left by a writer that ended was finished or undone first.
  std::function<void(const CommitRecovery&)> recovered;
  // Anything else worth a line: the program's folder takes no journal.
  std::function<void(const std::string&)> told;
};

class FileSet {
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
  friend class FileWriter;
  enum class State { Open, Committed, Given };

  FileWriter::Reserved& reservation(const std::string& hostPath);
  // Opens the journal (and takes its lock) unless that was done or cannot
  // be; journal() is then the journal, or null for a set without one. True
  // when this call had to wait for another writer of the journal.
  bool openJournal();
  CommitJournal* journal() { return journal_.get(); }
  std::string absolute(const std::string& path);
  bool mayWrite(const std::string& folder);
  void lockTargets(const std::vector<FileWriter::Reserved*>& reserved);
  // Looks at each file again (closing what was opened): another writer may
  // have made, removed or replaced it.
  static void LookAgain(const std::vector<FileWriter::Reserved*>& reserved);
  void cleanFolder(const std::string& folder);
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
  bool unjournaled_ = false;  // the program's folder takes no journal
  bool oneWholeFile_ = false;  // a journal only for a file written in place
  std::vector<std::unique_ptr<FileWriter::Reserved>> reserved_;
  std::vector<std::unique_ptr<FileWriter>> writers_;
  std::set<std::string> cleaned_;
  std::map<std::string, bool> writable_;
  State state_ = State::Open;
};

// Writes `bytes` as the complete new content of `hostPath`, with the
// journal (should one be needed) in `journalFolder`.
void WriteWholeFile(const std::string& hostPath, std::string_view bytes,
                    const std::string& journalFolder = ".");
