#include "platform/files/file_change.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "platform/files/file_errors.h"
#include "platform/process/failure.h"

FileChange::FileChange(std::string path, std::string target)
    : path_(std::move(path)), target_(std::move(target)), failurePath_(path_) {}

void FileChange::keepOldFile(JournalEntry& entry) {
  // Only a replacement has an old file to move aside.
  throw std::logic_error("no old file of " + entry.target + " to keep");
}

void FileChange::closeDescriptors(bool, std::vector<UniqueFd>&) noexcept { out_.reset(); }

UniqueFd FileChange::openOldFile(const FileId& old, const std::string& named) const {
  UniqueFd from(::open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  if (!from || ::fstat(from.get(), &opened) != 0) RaiseOpenFailure(errno, named, "cannot read");
  // Another program (no writer of ours, so it took no lock) may have put a
  // file of its own under the name meanwhile.
  if (!(IdOf(opened) == old)) throw Failure(kDeviceIoError, path_ + " changed while it was opened", path_);
  return from;
}
