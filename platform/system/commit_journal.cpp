#include "platform/system/commit_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "platform/system/failure.h"
#include "platform/system/file_errors.h"
#include "platform/system/file_paths.h"
#include "platform/system/temp_files.h"

namespace {

// ---------------------------------------------------------------------------
// The journal's lines: a checksum of the record, a blank, the record. Paths
// and bytes are written so that a record never holds a blank or a line end
// of its own.

constexpr int kFormatVersion = 1;

std::uint64_t Checksum(std::string_view text) {
  // FNV-1a: enough to tell a line cut short or half written from a whole one.
  std::uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return hash;
}

bool Plain(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
         c == '_' || c == '-' || c == '#' || c == '+' || c == ',' || c == ':' || c == '@' || c == '~';
}

const char kHexDigits[] = "0123456789abcdef";

// A path with every byte outside a safe set as %XX; "-" for an empty one.
std::string Escaped(const std::string& text) {
  if (text.empty()) return "-";
  std::string out;
  for (unsigned char c : text) {
    if (Plain(c) && !(c == '-' && text.size() == 1)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 15];
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescaped(std::string_view text, std::string& out) {
  out.clear();
  if (text == "-") return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

std::vector<std::string_view> Fields(std::string_view record) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= record.size()) {
    std::size_t end = record.find(' ', start);
    if (end == std::string_view::npos) end = record.size();
    fields.push_back(record.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

bool Number(std::string_view text, unsigned long long& value) {
  if (text.empty() || text.size() > 20) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long long>(c - '0');
  }
  return true;
}

bool Length(std::string_view text, long long& value) {
  unsigned long long number = 0;
  if (!Number(text, number) || number > static_cast<unsigned long long>(INT64_MAX)) return false;
  value = static_cast<long long>(number);
  return true;
}

std::string Record(const JournalEntry& e) {
  const auto n = [](auto value) { return std::to_string(value); };
  switch (e.kind) {
    case JournalEntry::Kind::Replace:
      return "replace " + Escaped(e.target) + " " + Escaped(e.temp) + " " + Escaped(e.keep) + " " +
             n(e.file.device) + " " + n(e.file.inode) + " " + n(e.old.device) + " " + n(e.old.inode);
    case JournalEntry::Kind::Append:
      return "append " + Escaped(e.target) + " " + n(e.file.device) + " " + n(e.file.inode) + " " +
             n(e.oldLength) + " " + n(e.cutAt) + " " + Escaped(e.tail);
    case JournalEntry::Kind::Overwrite:
      return "overwrite " + Escaped(e.target) + " " + n(e.file.device) + " " + n(e.file.inode) + " " +
             n(e.oldLength) + " " + Escaped(e.saved) + " " + n(e.newLength) + " " + Escaped(e.scratch);
  }
  return std::string();
}

std::string Line(const std::string& record) {
  char sum[17];
  std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(Checksum(record)));
  return std::string(sum) + " " + record + "\n";
}

bool ParseEntry(const std::vector<std::string_view>& f, JournalEntry& e) {
  bool ok = true;
  if (f[0] == "replace" && f.size() == 8) {
    e.kind = JournalEntry::Kind::Replace;
    ok = Unescaped(f[1], e.target) && Unescaped(f[2], e.temp) && Unescaped(f[3], e.keep) &&
         Number(f[4], e.file.device) && Number(f[5], e.file.inode) && Number(f[6], e.old.device) &&
         Number(f[7], e.old.inode);
  } else if (f[0] == "append" && f.size() == 7) {
    e.kind = JournalEntry::Kind::Append;
    ok = Unescaped(f[1], e.target) && Number(f[2], e.file.device) && Number(f[3], e.file.inode) &&
         Length(f[4], e.oldLength) && Length(f[5], e.cutAt) && Unescaped(f[6], e.tail) &&
         e.cutAt <= e.oldLength;
  } else if (f[0] == "overwrite" && f.size() == 8) {
    e.kind = JournalEntry::Kind::Overwrite;
    ok = Unescaped(f[1], e.target) && Number(f[2], e.file.device) && Number(f[3], e.file.inode) &&
         Length(f[4], e.oldLength) && Unescaped(f[5], e.saved) && Length(f[6], e.newLength) &&
         Unescaped(f[7], e.scratch);
  } else {
    return false;
  }
  // Only absolute paths are ever written: anything else is not ours.
  return ok && !e.target.empty() && e.target.front() == '/';
}

struct JournalContents {
  std::string holder;  // "placardo, process 4711"; empty when not told
  unsigned long long holderPid = 0;
  std::vector<JournalEntry> entries;
  CommitWay way = CommitWay::Back;
};

void Upsert(std::vector<JournalEntry>& entries, const JournalEntry& entry) {
  for (JournalEntry& known : entries) {
    if (known.target == entry.target) {
      known = entry;
      return;
    }
  }
  entries.push_back(entry);
}

JournalContents Parse(std::string_view text) {
  JournalContents contents;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // A last line without its end was cut short: it counts for nothing.
    if (end == std::string_view::npos) break;
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.size() < 18 || line[16] != ' ') break;
    const std::string_view record = line.substr(17);
    char sum[17];
    std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(Checksum(record)));
    if (line.substr(0, 16) != sum) break;
    const std::vector<std::string_view> f = Fields(record);
    if (f[0] == "journal" && f.size() == 4) {
      contents.holder = std::string(f[2]) + ", process " + std::string(f[3]);
      if (!Number(f[3], contents.holderPid)) contents.holderPid = 0;
    } else if (f[0] == "forward" && f.size() == 1) {
      contents.way = CommitWay::Forward;
    } else if (f[0] == "back" && f.size() == 1) {
      contents.way = CommitWay::Back;
    } else {
      JournalEntry entry;
      if (!ParseEntry(f, entry)) break;
      Upsert(contents.entries, entry);
    }
  }
  return contents;
}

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

// ---------------------------------------------------------------------------
// Finishing and undoing one entry.

void WriteAllAt(int fd, std::string_view bytes, long long offset, const std::string& what) {
  if (const int error = PwriteAll(fd, bytes.data(), bytes.size(), offset); error != 0)
    RaiseErrno(error, "cannot write " + what, what);
}

void SyncOrRaise(int fd, const std::string& what) {
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    if (errno == EINVAL || errno == EROFS) return;
    RaiseErrno(errno, "cannot write " + what, what);
  }
}

void SyncFolderOf(const std::string& path) {
  const UniqueFd folder(::open(ParentDirectory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) ::fsync(folder.get());
}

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

// Puts `length` bytes of `source` over the target's start and cuts it there.
void CopyOver(const JournalEntry& entry, const std::string& source, long long length,
              Interruption interruption) {
  const UniqueFd target = OpenSameFile(entry);
  if (!target) return;  // another file has the name now: nothing of ours to put right
  const UniqueFd from(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (!from || ::fstat(from.get(), &info) != 0 || info.st_size < length) {
    throw Failure(kDeviceIoError, "the copy " + source + " of " + entry.target + " is missing or short",
                  entry.target);
  }
  CopyFileBytes(from.get(), 0, target.get(), 0, length, entry.target, interruption);
  if (::ftruncate(target.get(), static_cast<off_t>(length)) != 0)
    RaiseErrno(errno, "cannot write " + entry.target, entry.target);
  SyncOrRaise(target.get(), entry.target);
}

void ReplaceForward(const JournalEntry& e) {
  if (!SwapForward(e)) ReplaceInTwoSteps(e);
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
    throw Failure(kDeviceIoError, "the old " + e.target + " is gone", e.target);
  }
  // Another file took the name meanwhile: not ours to touch.
}

void AppendBack(const JournalEntry& e) {
  const UniqueFd target = OpenSameFile(e);
  if (!target) return;
  struct stat info {};
  if (::fstat(target.get(), &info) != 0) RaiseErrno(errno, "cannot write " + e.target, e.target);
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

// ---------------------------------------------------------------------------
// The journals this process holds: a second writer of the same folder in
// one process would wait for itself.

std::set<std::string>& HeldFolders() {
  static std::set<std::string> held;
  static pid_t owner = OwnProcessId();
  if (owner != OwnProcessId()) {
    // A forked child holds none of its parent's journals.
    held.clear();
    owner = OwnProcessId();
  }
  return held;
}

// What the journal's first line says of its writer.
JournalContents FirstLine(int fd) {
  char buffer[256];
  const ssize_t got = ::pread(fd, buffer, sizeof buffer, 0);
  if (got <= 0) return JournalContents{};
  return Parse(std::string_view(buffer, static_cast<std::size_t>(got)));
}

// Whoever wrote the journal, from its first line.
std::string HolderOf(int fd) {
  const JournalContents contents = FirstLine(fd);
  if (!contents.holder.empty()) return "another writer (" + contents.holder + ")";
  return "another writer";
}

// Where the file system has no locks, the process the journal's first line
// names is all that tells a writer at work from one that ended. A journal
// naming this process was left by an earlier one of the same number.
bool HolderMayLive(int fd) {
  const unsigned long long pid = FirstLine(fd).holderPid;
  return pid > 0 && pid <= static_cast<unsigned long long>(INT32_MAX) &&
         static_cast<pid_t>(pid) != OwnProcessId() && ProcessMayLive(static_cast<pid_t>(pid));
}

// Finishes or undoes the entries of a journal whose writer ended; Failure
// (with the journal kept) when one of them cannot be.
CommitRecovery Recover(const JournalContents& contents, const std::string& journalPath) {
  CommitRecovery recovery{contents.way, {}};
  for (const JournalEntry& entry : contents.entries) recovery.files.push_back(entry.target);
  if (const std::optional<Failure> first = ApplyEntries(contents.entries, contents.way)) {
    throw Failure(first->number(),
                  std::string("cannot finish the interrupted writing that ") + journalPath +
                      " records: " + first->what(),
                  first->path().empty() ? journalPath : first->path(), first->error());
  }
  for (const JournalEntry& entry : contents.entries) DropLeftovers(entry, contents.way);
  return recovery;
}

// A journal names files to cut, copy over and rename: one that another
// user could have written (planted in a folder others may write) is never
// acted on, least of all by root.
void RefuseForeign(const struct stat& journal, const std::string& path) {
  if (!S_ISREG(journal.st_mode)) {
    throw Failure(kPathFileAccessError, path + " is not a regular file", path, EINVAL);
  }
  if (journal.st_uid != OwnUserId()) {
    throw Failure(kPathFileAccessError, path + " is another user's journal", path, EACCES);
  }
}

void RemoveJournalFile(const std::string& path, bool sync) {
  ::unlink(path.c_str());
  if (sync) SyncFolderOf(path);
}

}  // namespace

std::optional<Failure> ApplyEntries(const std::vector<JournalEntry>& entries, CommitWay way) {
  std::optional<Failure> first;
  const auto apply = [&](const JournalEntry& entry) {
    try {
      ApplyEntry(entry, way, Interruption::Never);
    } catch (const Failure& failure) {
      if (!first) first = failure;
    }
  };
  if (way == CommitWay::Back) {
    std::for_each(entries.rbegin(), entries.rend(), apply);
  } else {
    std::for_each(entries.begin(), entries.end(), apply);
  }
  std::set<std::string> folders;
  for (const JournalEntry& entry : entries) {
    if (entry.kind == JournalEntry::Kind::Replace) folders.insert(ParentDirectory(entry.target));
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
    throw Failure(kDeviceIoError, "the new " + e.target + " is gone", e.target);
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

FileId IdOf(const struct stat& info) {
  return FileId{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

FileId IdAt(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return FileId{};
  return IdOf(info);
}

void ApplyEntry(const JournalEntry& entry, CommitWay way, Interruption interruption) {
  switch (entry.kind) {
    case JournalEntry::Kind::Replace:
      if (way == CommitWay::Forward) {
        ReplaceForward(entry);
      } else {
        ReplaceBack(entry);
      }
      return;
    case JournalEntry::Kind::Append:
      // The new bytes are in the file from the start; only undoing acts.
      if (way == CommitWay::Back) AppendBack(entry);
      return;
    case JournalEntry::Kind::Overwrite:
      if (way == CommitWay::Forward) {
        CopyOver(entry, entry.scratch, entry.newLength, interruption);
      } else {
        CopyOver(entry, entry.saved, entry.oldLength, Interruption::Never);
      }
      return;
  }
}

void DropLeftovers(const JournalEntry& entry, CommitWay way) noexcept {
  switch (entry.kind) {
    case JournalEntry::Kind::Replace: {
      const FileId kept = way == CommitWay::Forward ? entry.file : entry.old;
      RemoveIfNot(entry.temp, kept);
      RemoveIfNot(entry.keep, kept);
      return;
    }
    case JournalEntry::Kind::Append:
      return;
    case JournalEntry::Kind::Overwrite:
      RemoveIfNot(entry.saved, FileId{});
      RemoveIfNot(entry.scratch, FileId{});
      return;
  }
}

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
    : folder_(folder), path_(InFolder(folder, kJournalName)) {
  if (HeldFolders().count(path_) != 0) {
    throw std::logic_error("a second set of files committed through " + path_ + " in one process");
  }
  open(notice, recovered, scans);
  HeldFolders().insert(path_);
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
      if (::lstat(InFolder(folder, kJournalName).c_str(), &info) != 0) return nullptr;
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
  struct stat folderInfo {};
  // Writers who may write the folder share it through their group;
  // nobody else can open the journal, and so nobody else can lock it.
  const mode_t mode = ::fstat(folderFd_, &folderInfo) == 0 && (folderInfo.st_mode & S_IWGRP) ? 0660 : 0600;
  for (;;) {
    // Made afresh, it is this process's own, empty and regular; one that is
    // there already is opened as it is.
    fd_.reset(::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
    const bool made = static_cast<bool>(fd_);
    made_ = made_ || made;
    const bool there = !made && errno == EEXIST;
    if (there) fd_.reset(::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!fd_) {
      // Gone between the two opens: made afresh after all.
      if (there && errno == ENOENT) continue;
      const int error = errno;
      struct stat info {};
      if (error == EACCES && ::lstat(path_.c_str(), &info) == 0) {
        // Another user's writer is at work, or ended and left it for that
        // user's next start: neither can be told from here.
        throw Failure(kPathFileAccessError, path_ + " is another user's journal", path_, EACCES);
      }
      RaiseErrno(error, "cannot write the journal " + path_, folder_);
    }
    if (mode == 0660 && folderInfo.st_gid != ::getegid()) {
      // The folder's group, so that its other writers can open it too.
      if (::fchown(fd_.get(), static_cast<uid_t>(-1), folderInfo.st_gid) != 0) { /* then only ours */
      }
    }
    const auto free = [&] {
      const LockAttempt lock = AttemptWriteLock(fd_.get());
      if (lock != LockAttempt::NoLocks || made) return lock != LockAttempt::HeldByWriter;
      // No lock to go by: a journal its live writer still has is held.
      struct stat opened {};
      return !HolderMayLive(fd_.get()) || ::fstat(fd_.get(), &opened) != 0 || !(IdAt(path_) == IdOf(opened));
    };
    const bool waited = WaitUntil(free, notice, [this] { return HolderOf(fd_.get()); });
    waited_ = waited_ || waited;
    if (made && !waited) {
      size_ = 0;
      break;
    }
    // The journal may have been removed by the writer waited for: then the
    // lock is on a file nobody else will look at.
    struct stat opened {};
    if (::fstat(fd_.get(), &opened) == 0 && (!waited || IdAt(path_) == IdOf(opened))) {
      RefuseForeign(opened, path_);
      size_ = static_cast<long long>(opened.st_size);
      break;
    }
  }
  if (size_ > 0) {
    const JournalContents contents = Parse(ReadAll(fd_.get()));
    if (!contents.entries.empty()) {
      const CommitRecovery recovery = Recover(contents, path_);
      if (recovered) recovered(recovery);
    }
    if (::ftruncate(fd_.get(), 0) != 0) RaiseErrno(errno, "cannot write the journal " + path_, folder_);
    size_ = 0;
  }
  append(Line("journal " + std::to_string(kFormatVersion) + " " + ProgramName() + " " +
              std::to_string(OwnProcessId())));
}

CommitJournal::~CommitJournal() {
  if (!removed_ && !holdsChanges_) ::unlink(path_.c_str());
  fd_.reset();
  HeldFolders().erase(path_);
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

void CommitJournal::write(std::optional<CommitWay> way) {
  const bool first = !holdsChanges_;
  std::string lines;
  for (std::size_t i = flushedEntries_; i < entries_.size(); ++i) lines += Line(Record(entries_[i]));
  flushedEntries_ = entries_.size();
  if (way) lines += Line(*way == CommitWay::Forward ? "forward" : "back");
  append(lines);
  SyncOrRaise(fd_.get(), path_);
  holdsChanges_ = true;
  // The journal's name must be on the disk before any change it covers.
  if (first) {
    if (const int error = syncFolder(); error != 0)
      RaiseErrno(error, "cannot write the folder of " + path_, path_);
  }
}

int CommitJournal::syncFolder() {
  while (::fsync(folderFd_) != 0) {
    if (errno == EINTR) continue;
    return errno == EINVAL || errno == EROFS ? 0 : errno;
  }
  return 0;
}

void CommitJournal::remove() {
  if (removed_) return;
  // In a folder that no longer lets it go, an empty journal says the same.
  if (::unlink(path_.c_str()) != 0 && holdsChanges_ && ::ftruncate(fd_.get(), 0) == 0) ::fsync(fd_.get());
  // The set is in place already: should the removal not reach the disk,
  // the journal comes back, and finishing it again changes nothing.
  if (holdsChanges_) (void)syncFolder();
  removed_ = true;
}

std::optional<CommitRecovery> RecoverCommit(const std::string& folder) {
  const std::string path = InFolder(folder, kJournalName);
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!fd) {
    // None, or another user's, which only that user's start can take.
    if (errno == ENOENT || errno == ENOTDIR || errno == EACCES) return std::nullopt;
    RaiseErrno(errno, "cannot open the journal " + path, path);
  }
  // A writer at work holds it: nothing was interrupted.
  const LockAttempt lock = AttemptWriteLock(fd.get());
  if (lock == LockAttempt::HeldByWriter || (lock == LockAttempt::NoLocks && HolderMayLive(fd.get())))
    return std::nullopt;
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0 || !(IdAt(path) == IdOf(opened))) return std::nullopt;
  // Another user's is that user's to finish (a writer's next run says so).
  if (!S_ISREG(opened.st_mode) || opened.st_uid != OwnUserId()) return std::nullopt;
  const JournalContents contents = Parse(ReadAll(fd.get()));
  std::optional<CommitRecovery> recovery;
  if (!contents.entries.empty()) recovery = Recover(contents, path);
  RemoveJournalFile(path, !contents.entries.empty());
  return recovery;
}
