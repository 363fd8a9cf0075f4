#include "platform/files/commit_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/process/failure.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_paths.h"
#include "platform/files/flushes_together.h"
#include "platform/files/held_journals.h"
#include "platform/files/journal_trust.h"
#include "platform/files/temp_files.h"
#include "platform/process/process_identity.h"

std::string JournalPathIn(const std::string& folder) { return InFolder(folder, kJournalName); }

std::string JournalLockPathIn(const std::string& folder) { return InFolder(folder, kJournalLockName); }

namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[16384];
  for (long long at = 0;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RaiseErrno(errno, "cannot read the journal");
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
}


// What the first line of the journal at `path` says of its writer (it is
// only read for words and a process number, never acted on).
JournalText FirstLine(const std::string& path) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  char buffer[256];
  const ssize_t got = fd ? ::pread(fd.get(), buffer, sizeof buffer, 0) : -1;
  if (got <= 0) return JournalText{};
  const std::string_view text(buffer, static_cast<std::size_t>(got));
  return ReadJournalText(text.substr(0, text.find('\n') + 1), "/", JournalReading::Salvage);
}

// Whoever holds the lock, from the journal's first line where this user
// may read it.
std::string HolderOf(const std::string& journalPath) {
  const JournalText first = FirstLine(journalPath);
  if (!first.holder.empty()) return "another writer (" + first.holder + ")";
  return "another writer";
}

// Where the file system has no locks, the process the journal's first line
// names is all that tells a writer at work from one that ended. A journal
// naming this process was left by an earlier one of the same number.
bool HolderMayLive(const std::string& journalPath) {
  const unsigned long long pid = FirstLine(journalPath).holderPid;
  return pid > 0 && pid <= static_cast<unsigned long long>(INT32_MAX) &&
         static_cast<pid_t>(pid) != OwnProcessId() && ProcessMayLive(static_cast<pid_t>(pid));
}

// Whether a writer at work holds the folder's lock (`lockFd`, -1 where
// there is no lock file): its journal is then not to be played. A lock not
// held by anyone is taken.
bool WriterAtWork(int lockFd, const std::string& journalPath) {
  const LockAttempt lock = lockFd >= 0 ? AttemptWriteLock(lockFd) : LockAttempt::NoLocks;
  if (lock != LockAttempt::NoLocks) return lock == LockAttempt::HeldByWriter;
  return HolderMayLive(journalPath);
}

// J8: the one test of whether a journal is to be played.
bool JournalIsHot(bool writerAtWork, const JournalText& text) {
  return !writerAtWork && text.damagedLine == 0 && !text.entries.empty();
}

// The folder's lock file, made where missing: 0600, or 0660 with the
// folder's group where the group may write the folder, so that its other
// writers can lock it too. It is never read nor written, so whatever its
// name leads to can come to no harm; only a regular file is locked.
UniqueFd OpenLockFile(const std::string& path, const struct stat& folder) {
  const bool group = (folder.st_mode & S_IWGRP) != 0;
  for (;;) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                       group ? 0660 : 0600));
    if (fd) {
      if (group) {
        // Set again whatever the umask took, and the folder's group.
        if (folder.st_gid != ::getegid() && ::fchown(fd.get(), static_cast<uid_t>(-1), folder.st_gid) != 0) {
        }
        ::fchmod(fd.get(), 0660);
      }
      return fd;
    }
    if (errno != EEXIST) return fd;
    fd.reset(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd && errno == ENOENT) continue;  // gone between the two opens
    struct stat info {};
    if (fd && (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))) {
      throw Failure::Found(kPathFileAccessError, path, "is not a regular file: no writer can lock it");
    }
    if (!fd && errno == ELOOP) {
      throw Failure::Found(kPathFileAccessError, path, "is a symbolic link: no writer can lock it", ELOOP);
    }
    return fd;
  }
}

// The lock file where it is there, for a start's recovery (which makes
// none): -1 where there is none or it cannot be opened.
UniqueFd OpenLockFileIfThere(const std::string& folder) {
  return UniqueFd(::open(JournalLockPathIn(folder).c_str(),
                         O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

// J4: the journal open as `fd` (at `path`), or Failure naming it with why
// it is left alone.
void RefuseUntrusted(int fd, const std::string& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) RaiseErrno(errno, "cannot read the journal " + path, path);
  if (const std::string why = WhyJournalIsLeftAlone(info); !why.empty()) {
    throw Failure::Found(kPathFileAccessError, path, why);
  }
}

// A journal that cannot be opened for what `lstat` finds there (a link,
// another user's file): Failure naming it with why it is left alone, else
// the errno's.
[[noreturn]] void RaiseJournalOpenFailure(int error, const std::string& path, const std::string& folder) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) {
    if (const std::string why = WhyJournalIsLeftAlone(info); !why.empty()) {
      throw Failure::Found(kPathFileAccessError, path, why, error);
    }
  }
  RaiseErrno(error, "cannot write the journal " + path, folder);
}

// J5: what a damaged journal's message says, and what the operator may do.
[[noreturn]] void RaiseDamaged(const JournalText& text, const std::string& path) {
  throw Failure::Found(kPathFileAccessError, path,
                       "is damaged at line " + std::to_string(text.damagedLine) + " (" + text.damage +
                           "): nothing in it was done; 'placardo journal undo' puts back what it can, "
                           "'placardo journal discard' drops it");
}

// The id of the file system that holds `path` (statfs's f_fsid), 0 where
// it cannot be told.
unsigned long long FileSystemIdOf(const std::string& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) return 0;
  unsigned int halves[2];
  static_assert(sizeof halves == sizeof info.f_fsid);
  std::memcpy(halves, &info.f_fsid, sizeof halves);
  return static_cast<unsigned long long>(halves[0]) | static_cast<unsigned long long>(halves[1]) << 32;
}

// J3 after a reboot: a device number whose file system now has another
// one (a loop device, LVM, a USB disk found in another order) is put right
// in every identity, so that the files are known again. The file system is
// found in the folder of an entry's target that was on it.
void RenumberDevices(JournalText& text) {
  // All numbers are found first, then changed at once: two disks may have
  // swapped theirs.
  std::vector<std::pair<unsigned long long, unsigned long long>> renumbered;
  for (const JournalText::Device& was : text.devices) {
    if (was.fileSystem == 0) continue;
    for (const JournalEntry& entry : text.entries) {
      if (entry.file.device != was.device && entry.old.device != was.device) continue;
      const std::string folder = ParentDirectory(entry.target);
      struct stat info {};
      if (FileSystemIdOf(folder) != was.fileSystem || ::stat(folder.c_str(), &info) != 0) continue;
      const auto now = static_cast<unsigned long long>(info.st_dev);
      if (now != was.device) renumbered.emplace_back(was.device, now);
      break;
    }
  }
  for (JournalEntry& entry : text.entries) {
    for (FileId* id : {&entry.file, &entry.old}) {
      for (const auto& [was, now] : renumbered) {
        if (id->inode != 0 && id->device == was) {
          id->device = now;
          break;
        }
      }
    }
  }
}

// The whole journal open as `fd`, read as `reading` asks, its devices as
// they are now.
JournalText ReadJournal(int fd, const std::string& folder, JournalReading reading) {
  JournalText text = ReadJournalText(ReadAll(fd), folder, reading);
  RenumberDevices(text);
  return text;
}

// J6 for every entry at once, before any acts: a journal one of whose
// steps does not fit its files is left alone as a whole.
void RefuseMisfits(const std::vector<JournalEntry>& entries, const std::string& path) {
  if (const std::string why = FirstMisfit(entries); !why.empty()) {
    throw Failure::Found(kPathFileAccessError, path, why);
  }
}

// The end of a journal whose entries were played to `way`: the journal cut
// to nothing and that on the disk (J7: a power loss cannot bring back a
// journal whose copies are gone), then the leftovers of the side not taken
// removed. A failed cut names the journal as `named` says.
void EndPlayedJournal(int fd, const std::string& path, const std::string& named,
                      const std::vector<JournalEntry>& entries, CommitWay way) {
  if (::ftruncate(fd, 0) != 0) RaiseErrno(errno, "cannot write " + named, path);
  SyncOrRaise(fd, path);
  for (const JournalEntry& entry : entries) DropLeftovers(entry, way);
}

// Plays a hot journal whose writer ended: every entry to its side, then
// the journal's end. Failure (with the journal kept) when one of them
// cannot be.
CommitRecovery Play(const JournalText& text, int fd, const std::string& journalPath) {
  assert(JournalIsHot(false, text));  // J5, J8: only a whole journal of an ended writer
  RefuseMisfits(text.entries, journalPath);
  CommitRecovery recovery{text.way, {}};
  for (const JournalEntry& entry : text.entries) recovery.files.push_back(entry.target);
  if (const std::optional<Failure> first = ApplyEntries(text.entries, text.way)) {
    if (!first->found().empty()) throw *first;
    throw Failure(first->number(),
                  std::string("cannot finish the interrupted writing that ") + journalPath +
                      " records: " + first->what(),
                  first->path().empty() ? journalPath : first->path(), first->error());
  }
  EndPlayedJournal(fd, journalPath, "the journal " + journalPath, text.entries, text.way);
  return recovery;
}

}  // namespace

std::string RecoveryLine(const CommitRecovery& recovery) {
  std::string files;
  for (std::size_t i = 0; i < recovery.files.size(); ++i) {
    if (i > 0) files += i + 1 == recovery.files.size() ? " and " : ", ";
    files += recovery.files[i];
  }
  if (recovery.way == CommitWay::Forward) return "finished the interrupted writing of " + files;
  return "undid the interrupted writing of " + files +
         (recovery.files.size() == 1 ? ": it is" : ": they are") + " as before";
}

// ---------------------------------------------------------------------------

CommitJournal::CommitJournal(const std::string& folder, const WaitNotice& notice,
                             const std::function<void(const CommitRecovery&)>& recovered, FolderScans* scans)
    : folder_(folder), path_(JournalPathIn(folder)) {
  if (HeldJournals::OfThisProcess().holds(path_)) {
    throw std::logic_error("a second set of files committed through " + path_ + " in one process");
  }
  open(notice, recovered, scans);
  HeldJournals::OfThisProcess().take(path_);
}

std::unique_ptr<CommitJournal> CommitJournal::OpenIfPossible(
    const std::string& folder, const WaitNotice& notice,
    const std::function<void(const CommitRecovery&)>& recovered, FolderScans* scans) {
  try {
    return std::make_unique<CommitJournal>(folder, notice, recovered, scans);
  } catch (const Failure& failure) {
    // A folder in which this user may make no file has no room for a new
    // journal; one that is there already has been opened (and recovered).
    if (failure.error() == EACCES || failure.error() == EPERM || failure.error() == EROFS) {
      struct stat info {};
      if (::lstat(JournalPathIn(folder).c_str(), &info) != 0) return nullptr;
    }
    throw;
  }
}

void CommitJournal::open(const WaitNotice& notice,
                         const std::function<void(const CommitRecovery&)>& recovered, FolderScans* scans) {
  if (scans != nullptr) {
    folderFd_ = scans->folder(folder_);
  } else {
    ownFolderFd_.reset(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    folderFd_ = ownFolderFd_.get();
  }
  if (folderFd_ < 0) RaiseOpenFailure(errno, folder_ + "/", "cannot open the folder of the journal");
  takeLock(notice);
  // Where the journal's first write fails (a full disk), no journal is
  // left: one that was made here, or one cut to nothing after its play.
  bool ours = made_;
  try {
    if (!made_) {
      RefuseUntrusted(fd_.get(), path_);
      const JournalText text = ReadJournal(fd_.get(), folder_, JournalReading::Strict);
      if (text.damagedLine != 0) RaiseDamaged(text, path_);
      if (JournalIsHot(false, text)) {
        const CommitRecovery recovery = Play(text, fd_.get(), path_);
        if (recovered) recovered(recovery);
      } else if (::ftruncate(fd_.get(), 0) != 0) {
        RaiseErrno(errno, "cannot write the journal " + path_, folder_);
      }
      ours = true;
    }
    size_ = 0;
    append(JournalHeaderLine(ProgramName(), OwnProcessId()));
  } catch (...) {
    if (ours) ::unlink(path_.c_str());
    throw;
  }
}

void CommitJournal::takeLock(const WaitNotice& notice) {
  struct stat folderInfo {};
  if (::fstat(folderFd_, &folderInfo) != 0) RaiseErrno(errno, "cannot open the folder of the journal", folder_);
  const auto holder = [this] { return HolderOf(path_); };
  if ((folderInfo.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
    // A folder only its owner may write: the writers that meet here are
    // this user's, who may all open the journal, and so lock it.
    for (;;) {
      made_ = openFile();
      const bool waited = WaitUntil([this] { return !WriterAtWork(fd_.get(), path_); }, notice, holder);
      waited_ = waited_ || waited;
      // The writer waited for may have removed the journal: the lock is
      // then on a file nobody else will look at.
      struct stat opened {};
      if (!waited || (::fstat(fd_.get(), &opened) == 0 && IdAt(path_) == IdOf(opened))) return;
    }
  }
  // A folder others may write: they meet on a lock file, and the journal
  // stays this user's alone (J8). The lock file may be replaced by another
  // name while it is waited for: the lock is then taken again.
  const std::string lockPath = JournalLockPathIn(folder_);
  for (;;) {
    lock_ = OpenLockFile(lockPath, folderInfo);
    if (!lock_) RaiseErrno(errno, "cannot write the journal " + path_, folder_);
    const bool waited = WaitUntil([this] { return !WriterAtWork(lock_.get(), path_); }, notice, holder);
    waited_ = waited_ || waited;
    struct stat held {};
    if (::fstat(lock_.get(), &held) == 0 && IdAt(lockPath) == IdOf(held)) break;
  }
  made_ = openFile();
}

bool CommitJournal::openFile() {
  for (;;) {
    // Made afresh, it is this process's own, empty and regular, and nobody
    // else may write it whatever the umask (J4); one that is there already
    // is opened as it is, and read only once it is known to be ours.
    fd_.reset(::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                     0600));
    if (fd_) return true;
    const bool there = errno == EEXIST;
    if (there) fd_.reset(::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd_) return false;
    // Gone between the two opens: made afresh after all.
    if (there && errno == ENOENT) continue;
    RaiseJournalOpenFailure(errno, path_, folder_);
  }
}

CommitJournal::~CommitJournal() {
  if (!removed_ && !holdsChanges_) ::unlink(path_.c_str());
  fd_.reset();
  HeldJournals::OfThisProcess().giveUp(path_);
}

void CommitJournal::append(const std::string& lines) {
  WriteAllAt(fd_.get(), lines, size_, path_);
  size_ += static_cast<long long>(lines.size());
}

void CommitJournal::record(const JournalEntry& entry) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].target == entry.target) {
      entries_[i] = entry;
      // Written again by the next flush (the others after it too): a later
      // line for a target takes the earlier's place.
      flushedEntries_ = std::min(flushedEntries_, i);
      return;
    }
  }
  entries_.push_back(entry);
}

void CommitJournal::flush() {
  if (flushedEntries_ < entries_.size()) write(std::nullopt);
}

void CommitJournal::decide(CommitWay way) { write(way); }

bool CommitJournal::onTheDisk(const std::string& target) const {
  for (std::size_t i = 0; i < flushedEntries_ && i < entries_.size(); ++i) {
    if (entries_[i].target == target) return holdsChanges_;
  }
  return false;
}

void CommitJournal::write(std::optional<CommitWay> way) {
  std::string lines;
  // Counted as on the disk only once they are (J1: onTheDisk() must not
  // say so of entries whose flush failed).
  std::vector<unsigned long long> noted = notedDevices_;
  for (std::size_t i = flushedEntries_; i < entries_.size(); ++i) {
    for (const FileId& id : {entries_[i].file, entries_[i].old}) {
      if (!id || std::find(noted.begin(), noted.end(), id.device) != noted.end()) continue;
      noted.push_back(id.device);
      lines += JournalDeviceLine(id.device, FileSystemIdOf(ParentDirectory(entries_[i].target)));
    }
    lines += JournalEntryLine(entries_[i]);
  }
  if (way) lines += JournalDirectionLine(*way);
  append(lines);
  SyncOrRaise(fd_.get(), path_);
  flushedEntries_ = entries_.size();
  notedDevices_ = std::move(noted);
  holdsChanges_ = true;
  // The journal's name must be on the disk before any change it covers.
  if (!nameOnTheDisk_) {
    if (const int error = syncFolder(); error != 0)
      RaiseErrno(error, "cannot write the folder of " + path_, path_);
    nameOnTheDisk_ = true;
  }
}

int CommitJournal::syncFolder() { return SyncOne(SyncJob{folderFd_, true}); }

void CommitJournal::remove() {
  if (removed_) return;
  // Emptied first: a second name that someone gave the journal's file (a
  // hard link, in a folder others may write) then keeps nothing that could
  // be put back under its name and played again later.
  const bool emptied = holdsChanges_ && ::ftruncate(fd_.get(), 0) == 0;
  // In a folder that no longer lets it go, an empty journal says the same.
  if (::unlink(path_.c_str()) != 0 && emptied) ::fsync(fd_.get());
  // Should the removal be lost, the journal plays again and changes
  // nothing (J3), and the next writer's first flush of this folder makes
  // it durable before any change of its own (J1). Only copies of writes in
  // place, which go next and which a journal played again would need, ask
  // for it to be on the disk first (J7).
  const bool namesCopies = std::any_of(entries_.begin(), entries_.end(), [](const JournalEntry& entry) {
    return entry.kind == JournalEntry::Kind::Overwrite;
  });
  if (holdsChanges_ && namesCopies) (void)syncFolder();
  removed_ = true;
}

namespace {

// The journal of `folder` as a start finds it: open, ours (J4), its lock
// taken, and not held by a writer at work. None where there is no journal
// or a writer is at work.
struct FoundJournal {
  std::string path;
  UniqueFd fd;
  UniqueFd lock;
};

std::optional<FoundJournal> FindLeftJournal(const std::string& folder) {
  FoundJournal found{JournalPathIn(folder), {}, {}};
  found.fd.reset(::open(found.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!found.fd) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    const int error = errno;
    // Another user's journal, which only that user may open: its writer
    // may be at work.
    const UniqueFd lock = OpenLockFileIfThere(folder);
    if (error == EACCES && (!lock || WriterAtWork(lock.get(), found.path))) return std::nullopt;
    RaiseJournalOpenFailure(error, found.path, found.path);
  }
  // A writer at work holds the folder's lock (or, where the folder has no
  // lock file, the journal itself): nothing was interrupted.
  found.lock = OpenLockFileIfThere(folder);
  if (WriterAtWork(found.lock ? found.lock.get() : found.fd.get(), found.path)) return std::nullopt;
  // The name may have gone to another file meanwhile (the writer waited
  // for removed its journal): this one is nobody's business.
  struct stat opened {};
  if (::fstat(found.fd.get(), &opened) != 0 || !(IdAt(found.path) == IdOf(opened))) {
    if (!S_ISREG(opened.st_mode)) RefuseUntrusted(found.fd.get(), found.path);
    return std::nullopt;
  }
  RefuseUntrusted(found.fd.get(), found.path);
  return found;
}

void RemoveJournal(const FoundJournal& journal, bool sync) {
  ::unlink(journal.path.c_str());
  if (sync) SyncFolderOf(journal.path);
}

}  // namespace

std::optional<CommitRecovery> RecoverCommit(const std::string& folder) {
  std::optional<FoundJournal> journal = FindLeftJournal(folder);
  if (!journal) return std::nullopt;
  const JournalText text = ReadJournal(journal->fd.get(), folder, JournalReading::Strict);
  if (text.damagedLine != 0) RaiseDamaged(text, journal->path);
  std::optional<CommitRecovery> recovery;
  if (JournalIsHot(false, text)) recovery = Play(text, journal->fd.get(), journal->path);
  RemoveJournal(*journal, recovery.has_value());
  return recovery;
}

std::optional<CommitRecovery> DecideOnJournal(const std::string& folder, JournalDecision decision) {
  std::optional<FoundJournal> journal = FindLeftJournal(folder);
  if (!journal) {
    struct stat info {};
    if (::lstat(JournalPathIn(folder).c_str(), &info) == 0) {
      throw Failure::Found(kPathFileAccessError, JournalPathIn(folder),
                           "is held by a writer at work: left alone");
    }
    return std::nullopt;
  }
  CommitRecovery recovery{CommitWay::Back, {}};
  if (decision == JournalDecision::Undo) {
    // Each entry that checks is undone on its own, with every step checked
    // as in a recovery; what cannot be is named, and the journal stays.
    const JournalText text = ReadJournal(journal->fd.get(), folder, JournalReading::Salvage);
    std::optional<Failure> first;
    for (auto entry = text.entries.rbegin(); entry != text.entries.rend(); ++entry) {
      try {
        RefuseMisfits({*entry}, journal->path);
        ApplyEntry(*entry, CommitWay::Back, Interruption::Never);
        recovery.files.insert(recovery.files.begin(), entry->target);
      } catch (const Failure& failure) {
        if (!first) first = failure;
      }
    }
    if (first) throw *first;
    EndPlayedJournal(journal->fd.get(), journal->path, journal->path, text.entries, CommitWay::Back);
  }
  RemoveJournal(*journal, true);
  return recovery;
}
