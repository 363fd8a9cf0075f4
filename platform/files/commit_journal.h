#pragma once
// A few files that must change together commit like a small database: what
// is about to happen is written to a journal and flushed to the disk before
// it happens, it is done, the files are flushed, and the journal is
// removed. Whoever finds a journal without its writer (killed, or the
// machine lost power) finishes or undoes what it says, so that every file
// of the set is afterwards either all as before or all as after.
//
// The journal is one file, PLACARDO.JNL, in the program's own folder (where
// its settings live); its text is journal_lines.h's. A set (file_set.h)
// takes the folder's lock before it opens the first file of the set, and
// appends records as its changes need them, each on the disk before the
// change it describes. Each kind of change owns its record on the writer's
// side (file_change.h: one class each), and the steps of the record on the
// journal's (journal_steps.h: one class each), which the live commit plays
// forward exactly as the next start's recovery plays a journal it finds.
// The records:
// - an append: the file's identity and old length, and the old end it cuts
//   off (a few KiB at most), before the first new byte reaches it;
// - a replacement: the complete temporary file that takes the file's name,
//   once it is on the disk;
// - a write over a file in place: the copies of its old and of its new
//   bytes, once both are on the disk;
// - the direction: "forward" once every new byte is on the disk, "back"
//   when the set is given up after it began to change.
// Without "forward" a journal is undone; with it, finished.
//
// What holds, by number (the tests of kills and power losses name the one
// they show):
// J1  No byte of a file of the set changes before the record that undoes
//     or finishes the change is on the disk, and the journal's name with it.
// J2  "forward" is written only once every new byte of every file of the
//     set is on the disk; from then on the set only goes forward.
// J3  Every step compares identities (device, inode) and lengths
//     before it acts, so that the same journal may be played any number of
//     times, also after a second interruption, with the same end. The
//     journal names each device's file system by its id, so that a device
//     renumbered by a reboot is known again.
// J4  A journal is read only when it is a regular file with one link,
//     owned by the user who runs and writable by nobody else
//     (journal_trust.h). Any other is left alone, and the message says why.
// J5  A damaged journal (journal_lines.h) is kept and nothing in it is
//     done; a torn last line is dropped with all after it.
// J6  No step makes a file longer than the record allows: an append is
//     undone to at most its old length, restoring only the recorded end; a
//     copy is used only under one of our names, at its recorded length,
//     owned by this user with one link.
// J7  The journal's end is on the disk before the copies it names go, so
//     that no journal on the disk needs a copy that is gone.
// J8  Writers of a folder that others may write meet on its lock file,
//     PLACARDO.LCK, never on the journal (which only its owner may open);
//     in a folder only its owner may write, on the journal itself. A journal is hot when it
//     holds entries and no live writer holds the lock (JournalIsHot): only
//     a hot journal is played.
//
// Why a "forward" record rather than an undo-only journal, whose removal
// would be the commit point (as SQLite's rollback journal): both take three
// flush points in a row for a new display (the new bytes with the undo
// records; then "forward", or for undo-only the renames' folders; then the
// folders, or for undo-only the journal's removal). Undo-only must flush
// the renamed names before the journal may go, and the journal's removal
// before the program may say "done"; here, once "forward" is on the disk
// the set is certain to end new whoever finishes it (J2), so the removal
// needs no flush of its own, and a set the program called done never comes
// back old after a power loss. The proof is one rule in both; this one
// keeps that last promise of the README's table without a fourth flush.
//
// This module knows nothing of what the files hold.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/process/failure.h"
#include "platform/files/file_copy.h"
#include "platform/files/journal_lines.h"
#include "platform/files/journal_steps.h"
#include "platform/process/unique_fd.h"
#include "platform/files/write_locks.h"

struct stat;
class FolderScans;

// The file the writers of one folder lock, so that they take turns.
inline constexpr const char* kJournalLockName = "PLACARDO.LCK";

// The journal of the writers of `folder` (kJournalName there), and the file
// they lock: the paths the commit itself opens, for whoever must keep them
// apart from other files or name them.
std::string JournalPathIn(const std::string& folder);
std::string JournalLockPathIn(const std::string& folder);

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
  // Takes the lock of `folder` (absolute), waiting while another writer
  // holds it (`notice` is told after a second, naming it), then opens its
  // journal, creating it. A journal left by a writer that ended is finished
  // or undone first and `recovered` told what was done. Failure when the
  // folder cannot hold the journal (it names the folder), when a left
  // journal is left alone (J4, J5: the failure names it and says why) or
  // cannot be finished. Where the first write fails (a full disk), no
  // journal is left. The folder's descriptor comes from `scans`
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
  // Whether the entry of `target` is on the disk (J1: before its file's
  // first change).
  bool onTheDisk(const std::string& target) const;
  // flush() with the direction after the entries.
  void decide(CommitWay way);
  // The set is settled: the journal goes (and its folder is synced, when
  // it names copies of writes in place, J7).
  void remove();
  // Flushes the entries of the journal's folder to the disk: 0, or the
  // errno of a flush that failed (a folder that cannot be flushed at all,
  // EINVAL, or a read-only one counts as flushed).
  int syncFolder();
  // The journal's folder, open (for flushing it together with other
  // descriptors).
  int folderDescriptor() const { return folderFd_; }
  // Whether the journal's name is known to be on the disk (J1): its first
  // flush() flushes the folder too unless it is, or nameSynced() says that
  // the folder was flushed since the journal was made.
  bool nameOnTheDisk() const { return nameOnTheDisk_; }
  void nameSynced() { nameOnTheDisk_ = true; }

 private:
  void open(const WaitNotice& notice, const std::function<void(const CommitRecovery&)>& recovered,
            FolderScans* scans);
  // Takes the folder's lock and opens the journal (made_ tells whether it
  // was made): the lock is the journal's own in a folder only its owner
  // may write, else the lock file's.
  void takeLock(const WaitNotice& notice);
  // The journal's file, made afresh (true) or the one that is there.
  bool openFile();
  void append(const std::string& lines);
  // The entries not yet written, and the direction when given, made
  // durable.
  void write(std::optional<CommitWay> way);

  std::string folder_;
  std::string path_;
  UniqueFd ownFolderFd_;
  int folderFd_ = -1;  // for syncing the journal's name: ownFolderFd_ or the scans'

  UniqueFd lock_;  // the folder's lock file, held
  UniqueFd fd_;
  long long size_ = 0;
  std::vector<JournalEntry> entries_;
  std::size_t flushedEntries_ = 0;
  std::vector<unsigned long long> notedDevices_;  // whose file system has its line
  bool holdsChanges_ = false;  // a change record is on the disk
  bool nameOnTheDisk_ = false;
  bool removed_ = false;
  bool made_ = false;
  bool waited_ = false;
};

// The recovery of a program's start: finishes or undoes what an
// interrupted writer left in `folder` (absolute). Nothing when there is no
// journal, or when its writer is still at work. Failure when what the
// journal says cannot be done (the journal stays for the next start).
// Failure naming the journal with what was found, when it is left alone
// (J4, J5), or when one of its steps does not fit its files (J6).
std::optional<CommitRecovery> RecoverCommit(const std::string& folder);

// The operator's decision on a journal left alone as damaged, which only
// its owner can take: Undo puts back what each entry that checks can put
// back (every step checked as in a recovery), then the journal goes;
// Discard removes it as it is. Nothing when there is no journal; Failure
// when a writer is at work, or when an entry could not be undone (the
// others are, and the journal stays).
enum class JournalDecision { Undo, Discard };
std::optional<CommitRecovery> DecideOnJournal(const std::string& folder, JournalDecision decision);
