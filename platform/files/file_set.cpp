#include "platform/files/file_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <optional>

#include "platform/files/append_change.h"
#include "platform/files/background_close.h"
#include "platform/files/device_change.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_writer.h"
#include "platform/files/flushes_together.h"
#include "platform/files/overwrite_change.h"
#include "platform/files/replacement_change.h"
#include "platform/files/shared_folders.h"
#include "platform/files/temp_files.h"
#include "platform/process/failure.h"
#include "platform/process/process_identity.h"
#include "platform/process/termination.h"
#include "platform/process/working_directory.h"

namespace {

void CheckUsablePath(const std::string& hostPath) {
  if (hostPath.empty()) throw Failure(kPathNotFound, "no file name given");
  if (hostPath.back() == '/')
    throw Failure(kPathFileAccessError, hostPath + " names a directory", hostPath).because("is a folder");
}

std::string Absolute(const std::string& path, const std::string& here) {
  if (path.empty() || path.front() == '/') return path;
  std::string relative = path;
  while (relative.starts_with("./")) relative.erase(0, 2);
  if (relative == ".") return here;
  return (here == "/" ? "/" : here + "/") + relative;
}

// A regular file with other hard links in a folder others may write
// (shared_folders.h): never written in place, but as a new file beside it.
bool MustBreakLink(const struct stat& file, const std::string& folder) {
  // Only a file with other links costs a look at its folder.
  if (file.st_nlink <= 1) return false;
  struct stat folderInfo {};
  return ::stat(folder.c_str(), &folderInfo) == 0 && MustBreakHardLink(file, folderInfo, OwnUserId());
}

}  // namespace

FileSet::FileSet(const std::string& journalFolder, SetNotices notices, FolderScans* scans)
    : notices_(std::move(notices)), scans_(scans != nullptr ? scans : &ownScans_) {
  journalFolder_ = absolute(journalFolder.empty() ? std::string(".") : journalFolder);
}

FileSet::FileSet(const std::string& journalFolder, OneWholeFile) : FileSet(journalFolder) {
  oneWholeFile_ = true;
}

std::string FileSet::absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  if (here_.empty()) here_ = CurrentDirectory();
  return Absolute(path, here_);
}

FileSet::~FileSet() {
  if (state_ == State::Open) giveUp();
}

bool FileSet::openJournal(JournalFor change) {
  if (journal_ || unjournaled_) return false;
  // A set of one file replaced whole: the temporary file, its flush, the
  // rename and the folder's flush give the guarantee on their own.
  if (oneWholeFile_ && change != JournalFor::ChangeInPlace) return false;
  journal_ = CommitJournal::OpenIfPossible(journalFolder_, notices_.waiting, notices_.recovered, scans_);
  // A folder where the journal was just made takes this user's files.
  if (journal_ && journal_->made()) writable_.emplace(journalFolder_, true);
  if (journal_) return journal_->waited();
  // A program folder this user may not write (settings kept read-only):
  // the set is still written whole, undone on a failure or a signal, but a
  // kill or a power loss is not covered. Said once.
  unjournaled_ = true;
  if (notices_.told) {
    notices_.told(journalFolder_ +
                  " takes no journal: a kill or a power loss while the files change may leave them mixed");
  }
  return false;
}

CommitJournal* FileSet::journalForChangeInPlace() {
  openJournal(JournalFor::ChangeInPlace);
  return journal_.get();
}

void FileSet::tell(const std::string& line) {
  if (notices_.told) notices_.told(line);
}

bool FileSet::mayWrite(const std::string& folder) {
  const auto found = writable_.find(folder);
  if (found != writable_.end()) return found->second;
  const bool may = ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  writable_.emplace(folder, may);
  return may;
}

void FileSet::cleanFolder(const std::string& folder) {
  if (!cleaned_.insert(folder).second) return;
  RemoveStaleTemporaries(folder, *scans_);
}

void FileSet::reserve(const std::vector<std::string>& hostPaths) {
  std::vector<ReservedFile*> fresh;
  for (const std::string& path : hostPaths) {
    CheckUsablePath(path);
    const bool known =
        std::any_of(reserved_.begin(), reserved_.end(), [&](const auto& r) { return r->given == path; });
    if (known) continue;
    auto reserved = std::make_unique<ReservedFile>();
    reserved->given = path;
    const std::string followed = FinalLinkTarget(path, *scans_);
    reserved->target = absolute(followed);
    // The last link is followed already: what the path's look found is the
    // file's own, unless a folder on the way is a link.
    reserved->exists = scans_->reached(followed, reserved->info);
    for (const auto& other : reserved_) {
      // Devices (/dev/null for two unwanted variants) may come twice.
      const bool replaceable = !reserved->exists || S_ISREG(reserved->info.st_mode);
      const bool sameFile = other->exists && reserved->exists && IdOf(other->info) == IdOf(reserved->info);
      if (replaceable && (other->target == reserved->target || sameFile)) {
        throw Failure(kPathFileAccessError, other->given + " and " + path + " are one file", path)
            .because("is the same file as " + other->given);
      }
    }
    fresh.push_back(reserved.get());
    reserved_.push_back(std::move(reserved));
  }
  const bool changesFiles = std::any_of(fresh.begin(), fresh.end(), [](const ReservedFile* r) {
    return !r->exists || S_ISREG(r->info.st_mode);
  });
  // The journal's lock first, then the files': the same order for every
  // writer. A writer waited for may have made or removed any of them.
  if (changesFiles && openJournal(JournalFor::AnyChange)) LookAgain(fresh);
  lockTargets(fresh);
}

void FileSet::lockTargets(const std::vector<ReservedFile*>& reserved) {
  std::vector<ReservedFile*> order = reserved;
  std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->target < b->target; });
  bool waited = false;
  for (;;) {
    ReservedFile* busy = nullptr;
    for (ReservedFile* r : order) {
      r->fd.reset();
      r->openError = 0;
      if (!r->exists || !S_ISREG(r->info.st_mode)) continue;
      r->fd.reset(::open(r->target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
      if (!r->fd) {
        r->openError = errno;
        if (errno == ENOENT) r->exists = false;  // gone meanwhile: made anew
        if (errno == ELOOP) {
          // Not a link when it was looked at: one was put in its place
          // since, and is not followed.
          const std::string raced = "was made a symbolic link while it was opened: not followed";
          throw Failure::Found(kPathFileAccessError, r->given, raced, ELOOP);
        }
        continue;
      }
      if (AttemptWriteLock(r->fd.get()) == LockAttempt::HeldByWriter) {
        busy = r;
        break;
      }
    }
    bool settled = busy == nullptr;
    if (busy) {
      // Nothing held while waiting, so that no two sets wait for each
      // other; then all of them once more.
      UniqueFd waitOn = std::move(busy->fd);
      for (ReservedFile* r : order) r->fd.reset();
      WaitForWriteLock(waitOn.get(), notices_.waiting, [busy] { return "another writer of " + busy->given; });
      waited = true;
    } else {
      // The files as they are now that they are held. Opened and held at
      // once, a file is the one its name gives; after a wait, the writer
      // waited for may have put a new file in its place.
      for (ReservedFile* r : order) {
        if (!r->fd) continue;
        struct stat opened {};
        if (::fstat(r->fd.get(), &opened) != 0 || (waited && !(IdAt(r->target) == IdOf(opened)))) {
          settled = false;
          break;
        }
        r->info = opened;
      }
    }
    if (settled) return;
    LookAgain(order);
  }
}

void FileSet::LookAgain(const std::vector<ReservedFile*>& reserved) {
  for (ReservedFile* r : reserved) {
    r->fd.reset();
    r->exists = ::stat(r->target.c_str(), &r->info) == 0;
  }
}

int FileSet::lockedDescriptor(const std::string& hostPath) const {
  for (const auto& r : reserved_) {
    if (r->given == hostPath) return r->taken ? -1 : r->fd.get();
  }
  return -1;
}

ReservedFile& FileSet::reservation(const std::string& hostPath) {
  if (state_ != State::Open) throw std::logic_error("a writer added to a set that is done");
  reserve({hostPath});
  for (auto& r : reserved_) {
    if (r->given == hostPath) {
      // A device (/dev/null for two unwanted variants) takes any number.
      const bool device = r->exists && !S_ISREG(r->info.st_mode) && !S_ISDIR(r->info.st_mode);
      if (r->taken && !device)
        throw Failure(kPathFileAccessError, hostPath + " is written twice", hostPath)
            .because("is written twice");
      r->taken = true;
      return *r;
    }
  }
  throw std::logic_error("no reservation for " + hostPath);
}

FileWriter& FileSet::add(std::string path, const std::function<std::unique_ptr<FileChange>()>& open) {
  // Room first: a writer made is always the set's, whose failure undoes it.
  writers_.reserve(writers_.size() + 1);
  writers_.push_back(std::unique_ptr<FileWriter>(new FileWriter(std::move(path), open)));
  return *writers_.back();
}

FileWriter& FileSet::replace(const std::string& hostPath) {
  ReservedFile& reserved = reservation(hostPath);
  return add(reserved.given, [&] { return openChange(reserved, NewBytes::Whole, -1); });
}

FileWriter& FileSet::standardOutput() {
  if (state_ != State::Open) throw std::logic_error("a writer added to a set that is done");
  return add("-", [] { return DeviceChange::StandardOutput(); });
}

FileWriter& FileSet::append(const std::string& hostPath, long long keep) {
  ReservedFile& reserved = reservation(hostPath);
  return add(reserved.given, [&] { return openChange(reserved, NewBytes::AtTheEnd, keep); });
}

std::unique_ptr<FileChange> FileSet::openChange(ReservedFile& reserved, NewBytes mode, long long keep) {
  const std::string& path = reserved.given;
  if (reserved.exists && S_ISDIR(reserved.info.st_mode)) {
    throw Failure(kPathFileAccessError, path + " is a directory", path, EISDIR);
  }
  if (reserved.exists && !S_ISREG(reserved.info.st_mode)) {
    // A device or pipe has no sibling to swap in: written directly.
    return DeviceChange::Open(path, reserved.target, mode == NewBytes::AtTheEnd ? O_APPEND : O_TRUNC);
  }
  // A file the user may not write is refused however it could be replaced.
  if (reserved.exists && !reserved.fd) RaiseErrno(reserved.openError, "cannot write " + path, path);
  openJournal(JournalFor::AnyChange);
  const std::string folder = ParentDirectory(reserved.target);
  if (!reserved.exists) {
    cleanFolder(folder);
    return ReplacementChange::Open(reserved);
  }
  if (MustBreakLink(reserved.info, folder))
    return ReplacementChange::BreakingLink(reserved, mode, keep, *this);
  if (mode == NewBytes::AtTheEnd) return AppendChange::Open(reserved, keep, *this);
  if (reserved.info.st_nlink <= 1 && mayWrite(folder)) {
    cleanFolder(folder);
    if (std::unique_ptr<FileChange> beside = ReplacementChange::Open(reserved)) return beside;
  }
  return OverwriteChange::Open(reserved, *this);
}

void FileSet::commit() {
  if (state_ != State::Open) throw std::logic_error("a set committed twice");
  try {
    for (auto& writer : writers_) writer->finish();
    // Every new byte on the disk, all files at once, and with them the
    // journal's name where it is not yet there (J1): one flush point.
    std::vector<SyncJob> data;
    std::vector<const FileChange*> of;
    for (auto& writer : writers_) {
      const std::optional<SyncJob> flush = writer->change().dataFlush();
      if (!flush) continue;
      data.push_back(*flush);
      of.push_back(&writer->change());
    }
    const bool withJournalName = journal_ && !journal_->nameOnTheDisk();
    if (withJournalName) data.push_back(SyncJob{journal_->folderDescriptor(), true});
    if (const auto [failed, error] = SyncTogether(data); failed >= 0) {
      if (static_cast<std::size_t>(failed) == of.size())
        RaiseErrno(error, "cannot write the folder of " + journal_->path(), journal_->path());
      const std::string& named = of[static_cast<std::size_t>(failed)]->failurePath();
      RaiseErrno(error, "cannot write " + named, named);
    }
    if (withJournalName) journal_->nameSynced();
    for (auto& writer : writers_) writer->change().prepareForward();
    // The last moment at which a signal ends the set at no cost.
    StopIfTerminationPending();
    if (journal_) {
      for (auto& writer : writers_) {
        if (const std::optional<JournalEntry> entry = writer->change().forwardEntry())
          journal_->record(*entry);
      }
      // From here on the set goes forward, whoever finishes it.
      journal_->decide(CommitWay::Forward);
    }
  } catch (...) {
    giveUp();
    throw;
  }
  try {
    applyForward();
  } catch (...) {
    rollBack(std::current_exception());
  }
  if (journal_) journal_->remove();
  state_ = State::Committed;
  dropForwardLeftovers();
  release();
}

void FileSet::release() noexcept {
  // Every descriptor goes, and with them the locks: a later set of the
  // same files, in this process too, goes on at once. The last descriptor
  // of a large old file that was replaced frees its blocks when it closes,
  // which takes a while: that is left to a thread of its own
  // (background_close.h), so that the caller goes on.
  std::vector<UniqueFd> freed;
  for (auto& writer : writers_) writer->change().closeDescriptors(state_ == State::Committed, freed);
  if (!freed.empty()) BackgroundClose::OfThisProcess().close(std::move(freed));
  for (auto& reserved : reserved_) reserved->fd.reset();
  journal_.reset();
}

void FileSet::applyForward() {
  // The same play as the next start's recovery, knowing the names (the set
  // holds its locks) and with the folders open already.
  std::vector<JournalEntry> entries;
  for (auto& writer : writers_) {
    const std::optional<JournalEntry> entry = writer->change().forwardEntry();
    if (!entry) continue;
    assert(!journal_ || journal_->onTheDisk(entry->target));  // J1
    entries.push_back(*entry);
  }
  Playback playback;
  playback.interruption = Interruption::Allowed;
  playback.namesKnown = true;
  playback.oneRename = !journal_ && oneWholeFile_;
  playback.stopAtFirstFailure = true;
  playback.keepName = [this](JournalEntry& entry) {
    // No swap of two names here: the old file is moved to a name of its
    // own first, which the journal must hold before it is used.
    FileChange* change = changeOf(entry.target);
    assert(change != nullptr);
    change->keepOldFile(entry);
    if (journal_) {
      journal_->record(entry);
      journal_->flush();
    }
  };
  playback.syncFolders = [this](const std::vector<std::string>& folders) {
    // The new names on the disk, every folder at once.
    std::vector<SyncJob> jobs;
    std::vector<std::string> synced;
    for (const std::string& folder : folders) {
      // Open already: the journal's, or where the folder was listed for
      // this set.
      const int fd =
          journal_ && folder == journalFolder_ ? journal_->folderDescriptor() : scans_->folder(folder);
      if (fd >= 0) {
        jobs.push_back(SyncJob{fd, true});
        synced.push_back(folder);
      }
    }
    if (const auto [failed, error] = SyncTogether(jobs); failed >= 0) {
      const std::string& folder = synced[static_cast<std::size_t>(failed)];
      RaiseErrno(error, "cannot write the folder " + folder, folder);
    }
  };
  if (const std::optional<Failure> failure = ApplyEntries(entries, CommitWay::Forward, playback))
    throw *failure;
}

FileChange* FileSet::changeOf(const std::string& target) {
  for (auto& writer : writers_) {
    if (writer->change().target() == target) return &writer->change();
  }
  return nullptr;
}

void FileSet::dropForwardLeftovers() noexcept {
  // What the swaps left under the temporary names is the old files, and
  // the copies of the writes in place: none of it is needed any more.
  for (auto& writer : writers_) writer->change().dropForwardLeftovers();
}

void FileSet::rollBack(std::exception_ptr failure) {
  state_ = State::Given;
  // Whatever ended the commit (a failure, an ending signal), the old
  // versions come back in full first.
  if (journal_) {
    try {
      journal_->decide(CommitWay::Back);
    } catch (const Failure& cannot) {
      // The journal still says forward: the next start finishes the set.
      const Failure stuck(cannot.number(),
                          "cannot undo the writing that " + journal_->path() +
                              " records; the next start finishes it: " + cannot.what(),
                          journal_->folder(), cannot.error());
      release();
      throw stuck;
    }
  }
  std::vector<JournalEntry> entries;
  for (auto& writer : writers_) {
    if (const std::optional<JournalEntry> entry = writer->change().entry()) entries.push_back(*entry);
  }
  if (const std::optional<Failure> stuck = ApplyEntries(entries, CommitWay::Back)) {
    // The journal stays: the next start tries again.
    const Failure told(stuck->number(),
                       std::string("cannot undo the writing of ") + stuck->path() +
                           (journal_ ? "; the next start undoes it: " : ": ") + stuck->what(),
                       stuck->path(), stuck->error());
    release();
    throw told;
  }
  if (journal_) journal_->remove();
  for (const JournalEntry& entry : entries) DropLeftovers(entry, CommitWay::Back);
  release();
  std::rethrow_exception(failure);
}

void FileSet::giveUp() noexcept {
  state_ = State::Given;
  bool undone = true;
  for (auto writer = writers_.rbegin(); writer != writers_.rend(); ++writer) {
    if (!(*writer)->discard()) undone = false;
  }
  // A journal whose undo did not go through stays for the next start.
  if (journal_ && undone) {
    journal_->remove();
  }
  release();
}

void WriteWholeFile(const std::string& hostPath, std::string_view bytes, const std::string& journalFolder) {
  FileSet set(journalFolder, FileSet::OneWholeFile{});
  FileWriter& writer = set.replace(hostPath);
  writer.write(bytes);
  set.commit();
}
