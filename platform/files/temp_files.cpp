#include "platform/files/temp_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/process/failure.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_paths.h"
#include "platform/files/write_locks.h"
#include "platform/process/process_identity.h"

namespace {

constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kRandomLength = 6;
// Leaves room for the rest of the temporary name within NAME_MAX (255).
constexpr std::size_t kMostNameInTemp = 120;
// The program words a temporary name may hold: only these programs write
// them, so only their names are ever removed.
constexpr std::string_view kProgramWords[] = {"placardo", "borduro"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// For a temporary name: whether the process it names may still run here.
bool MakerMayLive(std::string_view name) {
  const std::size_t end = name.size() - kTempSuffix.size() - kRandomLength - 1;
  std::size_t start = end;
  while (start > 0 && IsDigit(name[start - 1])) --start;
  const long pid = std::strtol(std::string(name.substr(start, end - start)).c_str(), nullptr, 10);
  return pid <= 0 || ProcessMayLive(static_cast<pid_t>(pid));
}

}  // namespace

const std::string& ProgramName() {
  static const std::string name =
      std::string_view(program_invocation_short_name) == kProgramWords[1] ? "borduro" : "placardo";
  return name;
}

UniqueFd CreateTempFile(const std::string& folder, const std::string& target, std::optional<mode_t> mode,
                        std::string& tempPath, const std::string& failurePath, struct stat* made) {
  const pid_t pid = OwnProcessId();
  static std::minstd_rand random(static_cast<unsigned>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ (static_cast<long long>(pid) << 16)));
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::size_t slash = target.rfind('/');
  const std::string name =
      (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, kMostNameInTemp);
  const std::string stem =
      InFolder(folder, "." + name + "." + ProgramName() + "-" + std::to_string(pid) + "-");
  // O_EXCL never opens what is there already, a link planted under the
  // name included.
  const mode_t atOpen = mode ? *mode & 07777 : 0666;
  for (int attempt = 0;; ++attempt) {
    std::string path = stem;
    for (std::size_t i = 0; i < kRandomLength; ++i) path += kLetters[random() % (sizeof kLetters - 1)];
    path += kTempSuffix;
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, atOpen));
    if (fd) {
      tempPath = path;
      // Held until the descriptor closes: the file is at work, not left over.
      TryWriteLock(fd.get());
      if (mode || made) {
        // What the file got tells whether the umask took bits of an exact
        // mode.
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0) info.st_mode = 0;
        if (mode && (info.st_mode & 07777) != atOpen && ::fchmod(fd.get(), atOpen) == 0) {
          info.st_mode = (info.st_mode & ~static_cast<mode_t>(07777)) | atOpen;
        }
        if (made) *made = info;
      }
      return fd;
    }
    const int error = errno;
    if (error == EEXIST && attempt < 100) continue;
    // A missing folder is a missing path.
    const int number = error == ENOENT || error == ENOTDIR ? kPathNotFound : FailureNumberFromErrno(error);
    throw Failure(number, "cannot create a file in " + folder + ": " + std::strerror(error), failurePath,
                  error);
  }
}

UniqueFd CreateScratchFile() {
  const std::string where = TemporaryFolder();
  std::string pattern = InFolder(where, ProgramName() + "-" + std::to_string(OwnProcessId()) + "-XXXXXX");
  UniqueFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!fd) RaiseErrno(errno, "cannot create a temporary file in " + where, where);
  ::unlink(pattern.c_str());
  return fd;
}

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

bool IsTemporaryName(std::string_view name) {
  // .NAME.PROGRAM-PID-XXXXXX.tmp, read from the end.
  if (name.size() < 1 + kTempSuffix.size() || name.front() != '.') return false;
  if (name.substr(name.size() - kTempSuffix.size()) != kTempSuffix) return false;
  std::string_view rest = name.substr(0, name.size() - kTempSuffix.size());
  if (rest.size() < kRandomLength + 1) return false;
  for (char c : rest.substr(rest.size() - kRandomLength)) {
    if (!IsLetterOrDigit(c)) return false;
  }
  rest.remove_suffix(kRandomLength);
  if (rest.back() != '-') return false;
  rest.remove_suffix(1);
  std::size_t digits = 0;
  while (digits < rest.size() && IsDigit(rest[rest.size() - 1 - digits])) ++digits;
  if (digits == 0 || digits > 10 || digits == rest.size()) return false;
  rest.remove_suffix(digits);
  if (rest.back() != '-') return false;
  rest.remove_suffix(1);
  for (std::string_view word : kProgramWords) {
    // At least ".X." before the program word.
    if (rest.size() >= word.size() + 3 && rest.substr(rest.size() - word.size()) == word &&
        rest[rest.size() - word.size() - 1] == '.') {
      return true;
    }
  }
  return false;
}

void RemoveStaleTemporaries(const std::string& folder, FolderScans& scans) {
  const std::string& names = scans.names(folder);
  for (std::size_t at = 0; at < names.size();) {
    const std::string_view name(names.data() + at);
    at += name.size() + 1;
    if (!IsTemporaryName(name)) continue;
    const std::string path = InFolder(folder, std::string(name));
    // Never through a link, never a device or pipe: only a file of ours.
    const UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) continue;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
    // A live writer holds its files locked. Where the file system has no
    // locks, only the process id in the name is left to go by.
    const LockAttempt lock = AttemptWriteLock(fd.get());
    if (lock == LockAttempt::HeldByWriter || (lock == LockAttempt::NoLocks && MakerMayLive(name))) continue;
    // Still the file that was opened (not renamed meanwhile by its maker).
    if (::lstat(path.c_str(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev)
      continue;
    ::unlink(path.c_str());
  }
}
