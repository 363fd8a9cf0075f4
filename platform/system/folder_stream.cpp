#include "platform/system/folder_stream.h"

#include <cerrno>

FolderStream::FolderStream(const std::string& folder) : stream_(::opendir(folder.c_str())) {}

const dirent* FolderStream::next() noexcept {
  if (!stream_) return nullptr;
  errno = 0;
  return ::readdir(stream_);
}

void FolderStream::reset() noexcept {
  if (stream_) ::closedir(std::exchange(stream_, nullptr));
}
