#pragma once
// A few files that must change together commit like a small database: what
// is about to happen is written to a journal and flushed to the disk before
// it happens, it is done, the files are flushed, and the journal is
// removed. Whoever finds a journal without its writer (killed, or the
// machine lost power) finishes or undoes what it says, so that every file
// of the set is afterwards either all as before or all as after.
//
// The journal is one file, PLACARDO.JNL, in the program's own folder (where
// its settings live). A set's writer opens it and takes its lock before it
// opens the first file of the set (the lock keeps two writers of one folder
// apart), and appends records as the set needs them, each on the disk
// before the change it describes:
// - an append: the file's identity and old length, and the old end it cuts
//   off (a few KiB at most), before the first new byte reaches it;
// - a replacement: the complete temporary file that takes the file's name,
//   once it is on the disk;
// - a write over a file in place: the copies of its old and of its new
//   bytes, once both are on the disk;
// - the direction: "forward" once every new byte is on the disk, "back"
//   when the set is given up after it began to change.
// Records are checked line by line; a line cut short by a power loss is
// left out, and with it everything after it. Without "forward" a journal
// is undone; with it, finished. Finishing and undoing only ever compare
// identities (device and inode) and lengths before they act, so either can
// be repeated any number of times, also after a second interruption.
//
// A journal is acted on only by the user who owns it: one that another user
// could have written (in a folder others may write) would name files for
// this process to cut or replace.
//
// This module knows nothing of what the files hold.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/failure.h"
#include "platform/system/file_copy.h"
#include "platform/system/unique_fd.h"
#include "platform/system/write_locks.h"

struct stat;
class FolderScans;

inline constexpr const char* kJournalName = "PLACARDO.JNL";

// A file's identity; none (inode 0) for a file that does not exist.
struct FileId {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator==(const FileId&) const = default;
  explicit operator bool() const { return inode != 0; }
};
FileId IdOf(const struct stat& info);
// The identity of the regular file at `path` (not followed if a link);
// none when there is none.
FileId IdAt(const std::string& path);

// One file's change. Paths are absolute and name the file itself (links
// followed before).
struct JournalEntry {
  enum class Kind { Replace, Append, Overwrite };
  Kind kind = Kind::Replace;
  std::string target;
  // Replace: the new file, which takes the target's name, and the file it
  // replaces (none when there was none). Append, Overwrite: the target.
  FileId file;
  FileId old;
  std::string temp;  // Replace: the new file's name until it takes the target's
  // Replace, where no swap of two names is offered: the name the old file
  // is moved to before the new one takes its place.
  std::string keep;
  long long oldLength = 0;  // Append, Overwrite: the target's length before
  long long cutAt = 0;      // Append: where the new bytes begin (oldLength unless the old end was cut)
  std::string tail;         // Append: the old bytes from cutAt to oldLength
  long long newLength = 0;  // Overwrite: the new bytes' length
  std::string saved;        // Overwrite: a copy of the old bytes
  std::string scratch;      // Overwrite: the new bytes
};

enum class CommitWay { Forward, Back };

// Brings the file of `entry` to one side: Forward the new version, Back the
// old one; nothing when it is there already. Going back is never cut short
// by an ending signal; going forward is only where `interruption` allows
// it. Failure when it cannot be done (the journal must then stay).
void ApplyEntry(const JournalEntry& entry, CommitWay way, Interruption interruption);
// Brings every entry of a set to one side, never cut short (the last entry
// first going back), then flushes the folders of the replaced files to the
// disk. The first failure, when one could not be; the others are still
// done.
std::optional<Failure> ApplyEntries(const std::vector<JournalEntry>& entries, CommitWay way);
// Forward for a replacement in one step, where the file system can swap two
// names (the old file then stays at hand under the temporary name). True
// when done, or when nothing was left to do; false, with nothing changed,
// where the file system offers no swap (NFS, CIFS, some FUSE file
// systems): the entry then needs a `keep` name in the journal before
// ApplyEntry moves the old file there. `namesKnown`: the caller holds the
// set's locks and knows that the names are as its writer left them (the new
// file under the temporary name, the old one, if any, under the target's),
// so that they need not be looked at first.
bool SwapForward(const JournalEntry& entry, bool namesKnown = false);
// Forward for a replacement where no swap is offered: the old file first
// moves to the entry's `keep` name, then the new one takes its place.
void ReplaceInTwoSteps(const JournalEntry& entry);
// Removes what the side not taken left behind (an old file under a
// temporary name, copies of old or new bytes). Errors are ignored.
void DropLeftovers(const JournalEntry& entry, CommitWay way) noexcept;

// What a recovery did: which way the set went, and its files.
struct CommitRecovery {
  CommitWay way = CommitWay::Back;
  std::vector<std::string> files;
};
// The recovery in words, for a one-line report: "finished the interrupted
// writing of A, B and C" or "undid ...: they are as they were".
std::string RecoveryLine(const CommitRecovery& recovery);

class CommitJournal {
 public:
  // Opens the journal of `folder` (absolute), creating it, and takes its
  // lock, waiting while another writer holds it (`notice` is told after a
  // second, naming it). A journal left by a writer that ended is finished
  // or undone first and `recovered` told what was done. Failure when the
  // folder cannot hold the journal (it names the folder), or when a left
  // journal cannot be finished. The folder's descriptor comes from `scans`
  // where given (which must outlive the journal).
  CommitJournal(const std::string& folder, const WaitNotice& notice,
                const std::function<void(const CommitRecovery&)>& recovered = {},
                FolderScans* scans = nullptr);
  // The same, or nothing when this user may make no file in `folder` (no
  // write permission, a read-only file system).
  static std::unique_ptr<CommitJournal> OpenIfPossible(
      const std::string& folder, const WaitNotice& notice,
      const std::function<void(const CommitRecovery&)>& recovered = {}, FolderScans* scans = nullptr);
  // Gives the lock up. A journal that holds changes stays for the next
  // start unless remove() was called.
  ~CommitJournal();
  CommitJournal(const CommitJournal&) = delete;
  CommitJournal& operator=(const CommitJournal&) = delete;

  const std::string& path() const { return path_; }
  const std::string& folder() const { return folder_; }
  // Whether this journal made its file (rather than opening one that was
  // there): the folder then takes new files from this user.
  bool made() const { return made_; }
  // Whether another writer held it and was waited for: any file may have
  // changed meanwhile.
  bool waited() const { return waited_; }

  // Adds an entry to be written by the next flush(). An entry for a target
  // already recorded takes that one's place.
  void record(const JournalEntry& entry);
  // Writes the entries recorded since the last flush and makes them
  // durable (the journal's folder too, the first time).
  void flush();
  // flush() with the direction after the entries.
  void decide(CommitWay way);
  // The set is settled: the journal goes (and its folder is synced, when
  // it held changes).
  void remove();
  // Flushes the entries of the journal's folder to the disk: 0, or the
  // errno of a flush that failed (a folder that cannot be flushed at all,
  // EINVAL, or a read-only one counts as flushed).
  int syncFolder();

 private:
  void open(const WaitNotice& notice, const std::function<void(const CommitRecovery&)>& recovered,
            FolderScans* scans);
  void append(const std::string& lines);
  // The entries not yet written, and the direction when given, made
  // durable.
  void write(std::optional<CommitWay> way);

  std::string folder_;
  std::string path_;
  UniqueFd ownFolderFd_;
  int folderFd_ = -1;  // for syncing the journal's name: ownFolderFd_ or the scans'

  UniqueFd fd_;
  long long size_ = 0;
  std::vector<JournalEntry> entries_;
  std::size_t flushedEntries_ = 0;
  bool holdsChanges_ = false;  // a change record is on the disk
  bool removed_ = false;
  bool made_ = false;
  bool waited_ = false;
};

// The recovery of a program's start: finishes or undoes what an
// interrupted writer left in `folder` (absolute). Nothing when there is no
// journal, or when its writer is still at work. Failure when what the
// journal says cannot be done (the journal stays for the next start).
std::optional<CommitRecovery> RecoverCommit(const std::string& folder);
