#include "platform/system/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>

#include "platform/system/file_errors.h"
#include "platform/system/termination.h"
#include "platform/system/unique_fd.h"

namespace {

using FolderId = std::pair<unsigned long long, unsigned long long>;

struct HeldLock {
  UniqueFd folder;  // closing the last descriptor of the open folder releases the lock
  int count = 0;
};

std::map<FolderId, HeldLock>& HeldLocks() {
  static std::map<FolderId, HeldLock> locks;
  static pid_t owner = ::getpid();
  if (owner != ::getpid()) {
    // A forked child holds none of its parent's locks: its copies of the
    // descriptors share the parent's locks and must not count as its own.
    locks.clear();
    owner = ::getpid();
  }
  return locks;
}

constexpr int kRetryMs = 20;

// Takes the lock on an open folder, waiting as long as another process
// holds it. False when the file system offers no lock.
bool LockExclusively(const UniqueFd& folder) {
  for (;;) {
    if (::flock(folder.get(), LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    SleepUnlessTerminated(kRetryMs);
  }
}

}  // namespace

FolderLocks::FolderLocks(const std::vector<std::string>& filePaths) {
  std::vector<std::pair<FolderId, std::string>> folders;
  for (const std::string& file : filePaths) {
    if (file.empty()) continue;
    const std::string folder = ParentDirectory(file);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    const FolderId id{static_cast<unsigned long long>(info.st_dev),
                      static_cast<unsigned long long>(info.st_ino)};
    folders.emplace_back(id, folder);
  }
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                folders.end());
  for (const auto& [id, folder] : folders) {
    auto found = HeldLocks().find(id);
    if (found != HeldLocks().end()) {
      ++found->second.count;
      held_.push_back(id);
      continue;
    }
    UniqueFd opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened) continue;
    bool locked = false;
    try {
      locked = LockExclusively(opened);
    } catch (...) {
      // Told to end while waiting: give back what is held so far.
      release();
      throw;
    }
    if (!locked) continue;
    HeldLocks()[id] = HeldLock{std::move(opened), 1};
    held_.push_back(id);
  }
}

FolderLocks::~FolderLocks() { release(); }

void FolderLocks::release() {
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    auto found = HeldLocks().find(*it);
    if (found == HeldLocks().end()) continue;
    if (--found->second.count == 0) HeldLocks().erase(found);
  }
  held_.clear();
}
