#include "platform/files/journal_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <set>

#include "platform/files/file_errors.h"
#include "platform/files/flushes_together.h"
#include "platform/process/process_identity.h"
#include "platform/process/unique_fd.h"

void WriteAllAt(int fd, std::string_view bytes, long long offset, const std::string& what) {
  if (const int error = PwriteAll(fd, bytes.data(), bytes.size(), offset); error != 0)
    RaiseErrno(error, "cannot write " + what, what);
}

void SyncOrRaise(int fd, const std::string& what) {
  // A whole fsync, as for a folder: the file's size and names too.
  if (const int error = SyncOne(SyncJob{fd, true}); error != 0) RaiseErrno(error, "cannot write " + what, what);
}

void SyncFolderOf(const std::string& path) {
  const UniqueFd folder(::open(ParentDirectory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) ::fsync(folder.get());
}

namespace {

void RenameOrRaise(const std::string& from, const std::string& to, const std::string& what) {
  if (::rename(from.c_str(), to.c_str()) != 0) RaiseErrno(errno, "cannot replace " + what, what);
}

// Puts the entry's new file under the target's name. A file that had no old
// version never goes over one that appeared meanwhile (another writer's,
// made through another journal, which holds no lock on a missing file): a
// plain rename would drop that writer's file without a word.
void PutInPlace(const JournalEntry& e) {
  if (e.old) return RenameOrRaise(e.temp, e.target, e.target);
  if (::renameat2(AT_FDCWD, e.temp.c_str(), AT_FDCWD, e.target.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EEXIST) {
    throw Failure(kPathFileAccessError, "cannot write " + e.target + ": another writer made it meanwhile",
                  e.target, EEXIST);
  }
  // A file system that cannot refuse to replace: as a plain rename.
  if (errno == EINVAL || errno == ENOSYS) return RenameOrRaise(e.temp, e.target, e.target);
  RaiseErrno(errno, "cannot replace " + e.target, e.target);
}

// The target, open for writing, when it is still the file of the entry.
UniqueFd OpenSameFile(const JournalEntry& entry) {
  UniqueFd fd(::open(entry.target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT) return fd;
    RaiseOpenFailure(errno, entry.target, "cannot open");
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || !(IdOf(info) == entry.file)) fd.reset();
  return fd;
}

// Why the copy at `path` is not the one its entry recorded (J6): it must
// be a regular file of this user with one link and exactly its recorded
// length. Empty when it is, or when there is none (used up and gone).
std::string WhyCopyIsNotOurs(const struct stat& info, long long length) {
  if (!S_ISREG(info.st_mode) || info.st_uid != OwnUserId() || info.st_nlink != 1) return "is not our copy";
  if (info.st_size != length) {
    return "has " + std::to_string(info.st_size) + " bytes where " + std::to_string(length) + " were recorded";
  }
  return std::string();
}

// Puts `length` bytes of `source` over the target's start and cuts it there.
void CopyOver(const JournalEntry& entry, const std::string& source, long long length,
              Interruption interruption) {
  const UniqueFd target = OpenSameFile(entry);
  if (!target) return;  // another file has the name now: nothing of ours to put right
  const UniqueFd from(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (!from || ::fstat(from.get(), &info) != 0) {
    throw Failure::Found(kPathFileAccessError, source,
                         "is missing, and " + entry.target + " cannot be put right without it");
  }
  if (const std::string why = WhyCopyIsNotOurs(info, length); !why.empty()) {
    throw Failure::Found(kPathFileAccessError, source, why + ": " + entry.target + " is left as it is");
  }
  CopyFileBytes(from.get(), 0, target.get(), 0, length, entry.target, interruption);
  if (::ftruncate(target.get(), static_cast<off_t>(length)) != 0)
    RaiseErrno(errno, "cannot write " + entry.target, entry.target);
  SyncOrRaise(target.get(), entry.target);
}

void ReplaceBack(const JournalEntry& e) {
  const FileId atTarget = IdAt(e.target);
  if (!e.old) {
    if (atTarget == e.file && ::unlink(e.target.c_str()) != 0 && errno != ENOENT) {
      RaiseErrno(errno, "cannot remove " + e.target, e.target);
    }
    return;
  }
  if (atTarget == e.old) return;
  for (const std::string* place : {&e.temp, &e.keep}) {
    if (!place->empty() && IdAt(*place) == e.old) {
      RenameOrRaise(*place, e.target, e.target);
      return;
    }
  }
  if (!atTarget || atTarget == e.file) {
    throw Failure::Found(kPathFileAccessError, e.target, "cannot be put back: its old version is gone");
  }
  // Another file took the name meanwhile: not ours to touch.
}

void AppendBack(const JournalEntry& e) {
  const UniqueFd target = OpenSameFile(e);
  if (!target) return;
  struct stat info {};
  if (::fstat(target.get(), &info) != 0) RaiseErrno(errno, "cannot write " + e.target, e.target);
  // J6: only the recorded end comes back; a file shorter than the cut was
  // never left so by us, and is not made longer.
  if (info.st_size < e.cutAt) {
    throw Failure::Found(kPathFileAccessError, e.target,
                         "is shorter than the journal says it was: left as it is");
  }
  assert(static_cast<long long>(e.tail.size()) == e.oldLength - e.cutAt);
  if (!e.tail.empty()) WriteAllAt(target.get(), e.tail, e.cutAt, e.target);
  if (info.st_size != e.oldLength || !e.tail.empty()) {
    if (::ftruncate(target.get(), static_cast<off_t>(e.oldLength)) != 0)
      RaiseErrno(errno, "cannot write " + e.target, e.target);
  }
  SyncOrRaise(target.get(), e.target);
}

void RemoveIfNot(const std::string& path, const FileId& kept) {
  if (path.empty()) return;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  if (kept && IdOf(info) == kept) return;
  ::unlink(path.c_str());
}


class Replacement final : public ChangeSteps {
 public:
  void forward(const JournalEntry& e, const Playback& playback) const override {
    if (playback.oneRename && e.old) return RenameOrRaise(e.temp, e.target, e.target);
    if (SwapForward(e, playback.namesKnown)) return;
    if (!playback.keepName) return ReplaceInTwoSteps(e);
    JournalEntry kept = e;
    playback.keepName(kept);
    ReplaceInTwoSteps(kept);
  }
  void back(const JournalEntry& e) const override { ReplaceBack(e); }
  // Names are checked as the journal is read, identities as each step acts.
  std::string misfit(const JournalEntry&) const override { return std::string(); }
  void dropLeftovers(const JournalEntry& e, CommitWay way) const noexcept override {
    const FileId kept = way == CommitWay::Forward ? e.file : e.old;
    RemoveIfNot(e.temp, kept);
    RemoveIfNot(e.keep, kept);
  }
};

class Append final : public ChangeSteps {
 public:
  // The new bytes are in the file from the start; only undoing acts.
  void forward(const JournalEntry&, const Playback&) const override {}
  void back(const JournalEntry& e) const override { AppendBack(e); }
  std::string misfit(const JournalEntry& e) const override {
    struct stat info {};
    if (::lstat(e.target.c_str(), &info) == 0 && S_ISREG(info.st_mode) && IdOf(info) == e.file &&
        info.st_size < e.cutAt) {
      return "would make " + e.target + " longer than it was: left alone";
    }
    return std::string();
  }
  void dropLeftovers(const JournalEntry&, CommitWay) const noexcept override {}
};

class Overwrite final : public ChangeSteps {
 public:
  void forward(const JournalEntry& e, const Playback& playback) const override {
    CopyOver(e, e.scratch, e.newLength, playback.interruption);
  }
  void back(const JournalEntry& e) const override { CopyOver(e, e.saved, e.oldLength, Interruption::Never); }
  std::string misfit(const JournalEntry& e) const override {
    const std::pair<const std::string*, long long> copies[] = {{&e.saved, e.oldLength}, {&e.scratch, e.newLength}};
    for (const auto& [copy, length] : copies) {
      struct stat info {};
      if (::lstat(copy->c_str(), &info) != 0) continue;  // used up and gone
      if (const std::string why = WhyCopyIsNotOurs(info, length); !why.empty()) {
        return "names a copy " + *copy + " that " + why + ": left alone";
      }
    }
    return std::string();
  }
  void dropLeftovers(const JournalEntry& e, CommitWay) const noexcept override {
    RemoveIfNot(e.saved, FileId{});
    RemoveIfNot(e.scratch, FileId{});
  }
};

}  // namespace

const ChangeSteps& StepsOf(JournalEntry::Kind kind) {
  static const Replacement replacement;
  static const Append append;
  static const Overwrite overwrite;
  switch (kind) {
    case JournalEntry::Kind::Replace:
      return replacement;
    case JournalEntry::Kind::Append:
      return append;
    case JournalEntry::Kind::Overwrite:
      return overwrite;
  }
  return replacement;
}

namespace {

void Apply(const JournalEntry& entry, CommitWay way, const Playback& playback) {
  const ChangeSteps& steps = StepsOf(entry.kind);
  if (way == CommitWay::Forward) {
    steps.forward(entry, playback);
  } else {
    steps.back(entry);
  }
}

}  // namespace

void ApplyEntry(const JournalEntry& entry, CommitWay way, Interruption interruption) {
  Playback playback;
  playback.interruption = interruption;
  Apply(entry, way, playback);
}

void DropLeftovers(const JournalEntry& entry, CommitWay way) noexcept { StepsOf(entry.kind).dropLeftovers(entry, way); }

std::string FirstMisfit(const std::vector<JournalEntry>& entries) {
  for (const JournalEntry& entry : entries) {
    if (std::string why = StepsOf(entry.kind).misfit(entry); !why.empty()) return why;
  }
  return std::string();
}

std::optional<Failure> ApplyEntries(const std::vector<JournalEntry>& entries, CommitWay way,
                                    const Playback& playback) {
  std::optional<Failure> first;
  const auto apply = [&](const JournalEntry& entry) {
    if (first && playback.stopAtFirstFailure) return;
    try {
      Apply(entry, way, playback);
    } catch (const Failure& failure) {
      if (!first) first = failure;
    }
  };
  if (way == CommitWay::Back) {
    std::for_each(entries.rbegin(), entries.rend(), apply);
  } else {
    std::for_each(entries.begin(), entries.end(), apply);
  }
  if (first && playback.stopAtFirstFailure) return first;
  std::vector<std::string> folders;
  for (const JournalEntry& entry : entries) {
    const std::string folder = ParentDirectory(entry.target);
    if (entry.kind == JournalEntry::Kind::Replace && std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  if (playback.syncFolders) {
    try {
      playback.syncFolders(folders);
    } catch (const Failure& failure) {
      if (!first) first = failure;
    }
    return first;
  }
  for (const std::string& folder : folders) {
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.get());
  }
  return first;
}

void ReplaceInTwoSteps(const JournalEntry& e) {
  // Between the two steps the name is missing; the journal says how to go
  // on from there.
  if (!e.keep.empty() && e.old && IdAt(e.target) == e.old) RenameOrRaise(e.target, e.keep, e.target);
  PutInPlace(e);
}

bool SwapForward(const JournalEntry& e, bool namesKnown) {
  const FileId atTarget = namesKnown ? e.old : IdAt(e.target);
  if (!namesKnown && atTarget == e.file) return true;
  if (!namesKnown && !(IdAt(e.temp) == e.file)) {
    throw Failure::Found(kPathFileAccessError, e.target, "cannot be finished: its new version is gone");
  }
  if (!atTarget || !e.old) {
    // Nothing there, or something that is not a regular file (a folder),
    // which the rename refuses on its own; a new file goes only where
    // nothing is.
    PutInPlace(e);
    return true;
  }
  // Swapped in one step: the old file stays at hand under the temporary
  // name until the whole set is in place. Where the names are known (the
  // caller holds the old file, locked, as its name gave it), what came
  // back under the temporary name is that file; otherwise it is looked at.
  if (::renameat2(AT_FDCWD, e.temp.c_str(), AT_FDCWD, e.target.c_str(), RENAME_EXCHANGE) == 0) {
    if (namesKnown) return true;
    struct stat old {};
    if (::lstat(e.temp.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
      // What took the file's name meanwhile is no file to replace: it gets
      // its place back.
      ::renameat2(AT_FDCWD, e.temp.c_str(), AT_FDCWD, e.target.c_str(), RENAME_EXCHANGE);
      throw Failure(kPathFileAccessError, e.target + " is not a regular file", e.target);
    }
    return true;
  }
  if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return false;
  if (errno == ENOENT && namesKnown) {
    // The old file went meanwhile (not through us): the new one simply
    // takes the name.
    RenameOrRaise(e.temp, e.target, e.target);
    return true;
  }
  RaiseErrno(errno, "cannot replace " + e.target, e.target);
}

FileId IdAt(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return FileId{};
  return IdOf(info);
}

