#include "platform/system/temp_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/system/failure.h"
#include "platform/system/file_errors.h"
#include "platform/system/folder_stream.h"

namespace {

const std::string kTempSuffix = ".tmp";
constexpr std::size_t kRandomLength = 6;
// Leaves room for the rest of the temporary name within NAME_MAX (255).
constexpr std::size_t kMostNameInTemp = 120;

std::string& ProgramNameStore() {
  static std::string name;
  return name;
}

std::string Sanitised(const std::string& name) {
  std::string kept;
  for (char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') kept += c;
  }
  return kept.empty() ? std::string("program") : kept;
}

bool AllDigits(const std::string& text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

const std::string& ProgramName() {
  std::string& name = ProgramNameStore();
  if (name.empty()) name = Sanitised(program_invocation_short_name);
  return name;
}

void SetProgramName(const std::string& name) { ProgramNameStore() = Sanitised(name); }

UniqueFd CreateTempBeside(const std::string& target, unsigned mode, std::string& tempPath) {
  const std::string folder = ParentDirectory(target);
  const std::size_t slash = target.rfind('/');
  const std::string name =
      (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, kMostNameInTemp);
  std::string pattern = (folder == "." ? std::string() : (folder == "/" ? "/" : folder + "/")) + "." + name +
                        "." + ProgramName() + "-" + std::to_string(::getpid()) + "-" +
                        std::string(kRandomLength, 'X') + kTempSuffix;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  UniqueFd fd(::mkostemps(buffer.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC));
  // The temporary lives beside the target: a missing folder shows here.
  if (!fd) RaiseOpenFailure(errno, target, "cannot create");
  tempPath = buffer.data();
  ::fchmod(fd.get(), static_cast<mode_t>(mode));
  return fd;
}

UniqueFd CreateScratchFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/" + ProgramName() + "-" +
                        std::to_string(::getpid()) + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  UniqueFd fd(::mkostemp(buffer.data(), O_CLOEXEC));
  if (!fd) {
    const std::string where = pattern.substr(0, pattern.rfind('/'));
    RaiseErrno(errno, "cannot create a temporary file in " + where, where);
  }
  ::unlink(buffer.data());
  return fd;
}

bool IsLeftoverOfEndedProcess(const std::string& name, long& pid) {
  // .NAME.PROGRAM-PID-XXXXXX.tmp, read from the end.
  if (name.size() < 1 + kTempSuffix.size() + kRandomLength + 4 || name.front() != '.') return false;
  if (name.compare(name.size() - kTempSuffix.size(), kTempSuffix.size(), kTempSuffix) != 0) return false;
  const std::size_t randomStart = name.size() - kTempSuffix.size() - kRandomLength;
  if (name[randomStart - 1] != '-') return false;
  const std::size_t pidEnd = randomStart - 1;
  const std::size_t pidDash = name.rfind('-', pidEnd - 1);
  if (pidDash == std::string::npos) return false;
  const std::string digits = name.substr(pidDash + 1, pidEnd - pidDash - 1);
  const std::size_t programDot = name.rfind('.', pidDash);
  if (!AllDigits(digits) || programDot == std::string::npos || programDot == 0 || programDot + 1 >= pidDash) {
    return false;
  }
  pid = std::strtol(digits.c_str(), nullptr, 10);
  if (pid <= 0) return false;
  // A process that runs (or that we may not signal) keeps its files.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveLeftovers(const std::string& folder) {
  std::vector<std::string> ended;
  {
    FolderStream listing(folder);
    while (const dirent* entry = listing.next()) {
      long pid = 0;
      if (IsLeftoverOfEndedProcess(entry->d_name, pid)) ended.emplace_back(entry->d_name);
    }
  }
  for (const std::string& name : ended) {
    const std::string path = folder == "." ? name : (folder == "/" ? "/" : folder + "/") + name;
    struct stat info {};
    // Only regular files: a directory or link of that name is not ours.
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
  }
}
