/*
 * Takes host paths apart, joins them, and raises open failures that tell a missing folder from a
 * missing file.
 */
#include "platform/files/file_errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/process/failure.h"

std::string ParentDirectory(const std::string& hostPath) {
  // Closing slashes go first, so "/a/b/" gives "/a", not "/a/b"; a lone "/" stays.
  std::string path = hostPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder == ".") return name;
  return (folder.back() == '/' ? folder : folder + "/") + name;
}

void RaiseOpenFailure(int error, const std::string& hostPath, const std::string& what) {
  int number = FailureNumberFromErrno(error);
  if (error == ENOENT) {
    struct stat info {};
    const std::string parent = ParentDirectory(hostPath);
    // This stat may change errno; the message below still uses the caller's error.
    if (::stat(parent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) number = 76;
  }
  throw Failure(number, what + " " + hostPath + ": " + std::strerror(error), hostPath, error);
}
