#include "platform/system/file_paths.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/system/failure.h"
#include "platform/system/file_errors.h"
#include "platform/system/folder_stream.h"
#include "platform/system/working_directory.h"

namespace {

bool EntryExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The spelling of `name` inside `directory` ignoring case, or "" when the
// directory holds no such entry. An exact match wins; among other spellings
// the smallest name is taken so that the choice does not depend on the order
// in which the directory lists its entries.
std::string MatchIgnoringCase(const std::string& directory, const std::string& name) {
  const std::string exact = directory == "." ? name : directory + "/" + name;
  if (EntryExists(exact)) return name;
  FolderStream listing(directory);
  std::string best;
  while (const dirent* entry = listing.next()) {
    const std::string candidate = entry->d_name;
    if (::strcasecmp(candidate.c_str(), name.c_str()) == 0 && (best.empty() || candidate < best)) {
      best = candidate;
    }
  }
  return best;
}

}  // namespace

std::string ResolveFixedName(const std::string& name) {
  if (name.empty()) return name;
  const std::string found = MatchIgnoringCase(".", name);
  return found.empty() ? name : found;
}

std::string ResolveFixedName(const std::string& name, const std::string& folder) {
  if (name.empty()) return name;
  const std::string found = MatchIgnoringCase(folder, name);
  const std::string prefix = !folder.empty() && folder.back() == '/' ? folder : folder + "/";
  return prefix + (found.empty() ? name : found);
}

std::string ResolveOperatorPath(const std::string& typed, const std::string& folder) {
  return ResolveOperatorPath(AnchorTypedPath(typed, folder));
}

std::string ResolveOperatorPath(const std::string& typed) {
  std::string text = typed;
  // A DOS drive prefix names no place on this system: the rest is the path.
  if (text.size() >= 2 && text[1] == ':' &&
      ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
    text.erase(0, 2);
  }
  if (text.empty()) return text;
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  const bool absolute = text.front() == '/';
  const bool trailingSeparator = text.back() == '/';

  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) components.push_back(text.substr(start, end - start));
    start = end + 1;
  }

  std::string result = absolute ? "/" : "";
  std::string directory = absolute ? "/" : ".";
  bool stillExisting = true;  // below a missing component nothing can match
  for (std::size_t i = 0; i < components.size(); ++i) {
    std::string component = components[i];
    if (stillExisting && component != "." && component != "..") {
      const std::string found = MatchIgnoringCase(directory, component);
      if (found.empty()) {
        stillExisting = false;
      } else {
        component = found;
      }
    }
    if (!result.empty() && result.back() != '/') result += '/';
    result += component;
    directory = result;
  }
  if (result.empty()) return absolute ? "/" : ".";
  if (trailingSeparator && result.back() != '/') result += '/';
  return result;
}

std::string FinalLinkTarget(const std::string& hostPath) {
  // The same bound as the kernel's for one path.
  constexpr int kMostLinks = 40;
  std::string path = hostPath;
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    // A link that leads to a device, pipe or socket is kept: such a link
    // of /proc (what /dev/stdout leads to) names "pipe:[...]", no path,
    // and opening the link itself reaches the device.
    struct stat reached {};
    if (::stat(path.c_str(), &reached) == 0 && !S_ISREG(reached.st_mode) && !S_ISDIR(reached.st_mode))
      return path;
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 256);
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return path;
    const std::string pointsAt(target.data(), static_cast<std::size_t>(length));
    if (pointsAt.front() == '/') {
      path = pointsAt;
    } else {
      const std::string folder = ParentDirectory(path);
      path = folder == "." ? pointsAt : (folder == "/" ? "/" : folder + "/") + pointsAt;
    }
  }
  throw Failure(kPathFileAccessError, hostPath + ": too many levels of symbolic links", hostPath, ELOOP);
}
