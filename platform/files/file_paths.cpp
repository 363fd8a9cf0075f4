#include "platform/files/file_paths.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/process/failure.h"
#include "platform/files/file_errors.h"
#include "platform/files/folder_stream.h"
#include "platform/files/shared_folders.h"
#include "platform/process/process_identity.h"
#include "platform/process/working_directory.h"

namespace {

// The spelling of `name` inside `directory` ignoring case, or "" when the
// directory holds no such entry. An exact match wins; among other spellings
// the smallest name is taken so that the choice does not depend on the order
// in which the directory lists its entries.
std::string MatchIgnoringCase(const std::string& directory, const std::string& name, FolderScans& scans) {
  const std::string exact = InFolder(directory, name);
  struct stat info {};
  if (scans.entry(exact, info)) return name;
  const std::string& names = scans.names(directory);
  std::string best;
  for (std::size_t at = 0; at < names.size();) {
    const char* candidate = names.data() + at;
    const std::size_t length = std::strlen(candidate);
    if (length == name.size() && ::strcasecmp(candidate, name.c_str()) == 0 &&
        (best.empty() || candidate < best)) {
      best.assign(candidate, length);
    }
    at += length + 1;
  }
  return best;
}

// Whether this process follows the link `link` (lstat in `info`)
// (shared_folders.h).
bool MayFollow(const std::string& link, const struct stat& info) {
  struct stat folder {};
  if (::stat(ParentDirectory(link).c_str(), &folder) != 0) return true;  // the open reports it
  return MayFollowLink(info, folder, OwnUserId());
}

}  // namespace

int FolderScans::folder(const std::string& folder) {
  auto found = folders_.find(folder);
  if (found == folders_.end() || !found->second) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return -1;
    found = folders_.insert_or_assign(folder, std::move(fd)).first;
  }
  return found->second.get();
}

const std::string& FolderScans::names(const std::string& folder) {
  const auto found = listings_.find(folder);
  if (found != listings_.end()) return found->second;
  std::string& names = listings_[folder];
  // Read once, from the start: nothing else reads entries through the
  // descriptor.
  FolderStream listing(FolderStream::Borrowed{this->folder(folder)});
  while (const dirent* entry = listing.next()) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    names.append(name);
    names.push_back('\0');
  }
  return names;
}

bool FolderScans::entry(const std::string& path, struct stat& info) {
  auto found = entries_.find(path);
  if (found == entries_.end()) {
    struct stat seen {};
    std::optional<struct stat> known;
    if (::lstat(path.c_str(), &seen) == 0) known = seen;
    found = entries_.emplace(path, known).first;
  }
  if (!found->second) return false;
  info = *found->second;
  return true;
}

bool FolderScans::reached(const std::string& path, struct stat& info) {
  if (!entry(path, info)) return false;
  return !S_ISLNK(info.st_mode) || ::stat(path.c_str(), &info) == 0;
}

std::string ResolveFixedName(const std::string& name) {
  if (name.empty()) return name;
  FolderScans scans;
  const std::string found = MatchIgnoringCase(".", name, scans);
  return found.empty() ? name : found;
}

std::string ResolveFixedName(const std::string& name, const std::string& folder) {
  FolderScans scans;
  return ResolveFixedName(name, folder, scans);
}

std::string ResolveFixedName(const std::string& name, const std::string& folder, FolderScans& scans) {
  if (name.empty()) return name;
  const std::string found = MatchIgnoringCase(folder, name, scans);
  return InFolder(folder, found.empty() ? name : found);
}

std::string PathInFolder(const std::string& hostPath, const std::string& workingFolder) {
  const std::string& folder = workingFolder;
  if (folder.empty() || hostPath.size() <= folder.size() || hostPath.compare(0, folder.size(), folder) != 0) {
    return hostPath;
  }
  if (folder.back() == '/') return hostPath.substr(folder.size());
  return hostPath[folder.size()] == '/' ? hostPath.substr(folder.size() + 1) : hostPath;
}

std::string ResolveOperatorPath(const std::string& typed, const std::string& folder) {
  FolderScans scans;
  return ResolveOperatorPath(typed, folder, scans);
}

std::string ResolveOperatorPath(const std::string& typed, const std::string& folder, FolderScans& scans) {
  return ResolveOperatorPath(folder.empty() ? typed : AnchorTypedPath(typed, folder), scans);
}

std::string ResolveOperatorPath(const std::string& typed) {
  FolderScans scans;
  return ResolveOperatorPath(typed, scans);
}

std::string ResolveOperatorPath(const std::string& typed, FolderScans& scans) {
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

  const auto joined = [&](std::size_t count) {
    std::string path = absolute ? "/" : "";
    for (std::size_t i = 0; i < count; ++i) {
      if (!path.empty() && path.back() != '/') path += '/';
      path += components[i];
    }
    return path;
  };
  const auto finished = [&](std::string path) {
    if (path.empty()) return std::string(absolute ? "/" : ".");
    if (trailingSeparator && path.back() != '/') path += '/';
    return path;
  };
  // Most paths exist as written, or all but their last part does: one look
  // then says so, and only the last part may need matching.
  struct stat info {};
  const std::string whole = joined(components.size());
  if (components.empty() || scans.entry(whole, info)) return finished(whole);
  std::size_t known = 0;
  if (components.size() > 1 && scans.entry(joined(components.size() - 1), info)) {
    known = components.size() - 1;
  }

  std::string result = joined(known);
  std::string directory = known > 0 ? result : (absolute ? "/" : ".");
  bool stillExisting = true;  // below a missing component nothing can match
  for (std::size_t i = known; i < components.size(); ++i) {
    std::string component = components[i];
    if (stillExisting && component != "." && component != "..") {
      const std::string found = MatchIgnoringCase(directory, component, scans);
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
  return finished(result);
}

std::string FinalLinkTarget(const std::string& hostPath, FolderScans& scans) {
  // The same bound as the kernel's for one path.
  constexpr int kMostLinks = 40;
  std::string path = hostPath;
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat info {};
    if (!scans.entry(path, info) || !S_ISLNK(info.st_mode)) return path;
    if (!MayFollow(path, info)) {
      const std::string found = "a link of user " + UserName(info.st_uid) + " in a folder others may write";
      throw Failure::Found(kPathFileAccessError, hostPath,
                           path == hostPath ? "is " + found : "leads through " + path + ", " + found);
    }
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
    path = pointsAt.front() == '/' ? pointsAt : InFolder(ParentDirectory(path), pointsAt);
  }
  throw Failure(kPathFileAccessError, hostPath + ": too many levels of symbolic links", hostPath, ELOOP);
}
