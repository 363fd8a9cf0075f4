#include "generator/display_guard.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/system/failure.h"

namespace {

namespace fs = std::filesystem;

// Only files that a display replaces or appends to can be damaged: regular
// files and names that do not exist yet. Devices, pipes and directories are
// left to the writers (written in place, or refused there).
bool Replaceable(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return status.type() == fs::file_type::regular || status.type() == fs::file_type::not_found;
}

// Whether two existing files of any kind are one: std::filesystem's
// equivalent() reports an error for two FIFOs or devices instead.
bool SameExistingFile(const std::string& one, const std::string& other) {
  struct stat a {};
  struct stat b {};
  return ::stat(one.c_str(), &a) == 0 && ::stat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool SameFile(const fs::path& one, const fs::path& other) {
  std::error_code error;
  // Hard links and symbolic links to one existing file.
  if (fs::equivalent(one, other, error) && !error) return true;
  // Files still to be created: the same place, however it is spelt.
  // Made absolute first: a relative path with no existing part would stay
  // relative, and "OUT.ANS" would differ from "./OUT.ANS".
  const fs::path a = fs::weakly_canonical(fs::absolute(one, error), error);
  if (error) return false;
  const fs::path b = fs::weakly_canonical(fs::absolute(other, error), error);
  return !error && a == b;
}

}  // namespace

void RefuseUnsafeDisplayPaths(const std::string& bulletinPath, const std::vector<std::string>& displayPaths,
                              const std::vector<std::string>& keptPaths) {
  for (std::size_t i = 0; i < displayPaths.size(); ++i) {
    const std::string& display = displayPaths[i];
    if (display.empty()) continue;
    // Of any kind: a FIFO named as both would wait for ever on itself, read
    // by the generation that is also its only writer.
    if (!bulletinPath.empty() && SameExistingFile(display, bulletinPath)) {
      throw Failure(kPathFileAccessError, "display file " + display + " is the bulletin text", display);
    }
    if (!Replaceable(display)) continue;
    for (const std::string& kept : keptPaths) {
      // Also one not made yet: the program would read the display next time.
      if (!kept.empty() && Replaceable(kept) && SameFile(display, kept)) {
        throw Failure(kPathFileAccessError, "display file " + display + " is " + kept + ", which the program reads",
                      display);
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (!displayPaths[j].empty() && Replaceable(displayPaths[j]) && SameFile(display, displayPaths[j])) {
        throw Failure(kPathFileAccessError,
                      "display files " + displayPaths[j] + " and " + display + " are one file", display);
      }
    }
  }
}
