#include "platform/files/file_change.h"

#include <stdexcept>
#include <utility>

FileChange::FileChange(std::string path, std::string target)
    : path_(std::move(path)), target_(std::move(target)), failurePath_(path_) {}

void FileChange::keepOldFile(JournalEntry& entry) {
  // Only a replacement has an old file to move aside.
  throw std::logic_error("no old file of " + entry.target + " to keep");
}

void FileChange::closeDescriptors(bool, std::vector<UniqueFd>&) noexcept { out_.reset(); }
