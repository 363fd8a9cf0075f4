/*
 * Reads and changes the current directory, reporting trouble as failures, and anchors typed
 * relative paths by text alone, without asking the file system.
 */
#include "platform/process/working_directory.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/process/failure.h"

std::string CurrentDirectory() {
  std::error_code error;
  std::filesystem::path here = std::filesystem::current_path(error);
  if (error) RaiseErrno(error.value(), "cannot tell the current directory");
  return here.string();
}

void EnterDirectory(const std::string& directory) {
  if (::chdir(directory.c_str()) == 0) return;
  // Kept at once, since building the message strings may change errno.
  const int error = errno;
  if (error == ENOENT || error == ENOTDIR || directory.empty()) {
    throw Failure(kPathNotFound, "no directory " + directory);
  }
  RaiseErrno(error, "cannot enter " + directory);
}

std::string AnchorTypedPath(const std::string& typed, const std::string& directory) {
  if (typed.empty()) return typed;
  std::size_t start = 0;
  // A DOS drive prefix names no place here; what follows decides.
  if (typed.size() >= 2 && typed[1] == ':' &&
      ((typed[0] >= 'A' && typed[0] <= 'Z') || (typed[0] >= 'a' && typed[0] <= 'z'))) {
    start = 2;
  }
  // A rooted path goes back whole, drive prefix included: "C:\ART" stays "C:\ART".
  if (start < typed.size() && (typed[start] == '/' || typed[start] == '\\')) return typed;
  std::string anchored = directory;
  if (anchored.empty() || anchored.back() != '/') anchored += '/';
  // "C:X.ANS" typed with directory "/art" becomes "/art/X.ANS"; the slash is added only where the
  // directory does not end in one.
  return anchored + typed.substr(start);
}
