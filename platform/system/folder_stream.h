#pragma once
// An open folder listing (a DIR* stream) as a value that closes itself, so
// that no way out of a listing, an exception included, leaves the stream
// and its descriptor open.

#include <dirent.h>

#include <string>
#include <utility>

class FolderStream {
 public:
  FolderStream() noexcept = default;
  // Opens `folder` for listing; when that fails the stream is empty (false)
  // and errno says why.
  explicit FolderStream(const std::string& folder);
  ~FolderStream() { reset(); }
  FolderStream(FolderStream&& other) noexcept : stream_(std::exchange(other.stream_, nullptr)) {}
  FolderStream& operator=(FolderStream&& other) noexcept {
    if (this != &other) {
      reset();
      stream_ = std::exchange(other.stream_, nullptr);
    }
    return *this;
  }
  FolderStream(const FolderStream&) = delete;
  FolderStream& operator=(const FolderStream&) = delete;

  explicit operator bool() const noexcept { return stream_ != nullptr; }
  // The folder's own descriptor, for fstatat and the like; still owned here.
  int fd() const noexcept { return stream_ ? ::dirfd(stream_) : -1; }

  // The next entry, in the order the folder gives them ("." and ".."
  // included); null at the end (errno then 0) or on a failure (errno set).
  // The entry stays valid until the next call.
  const dirent* next() noexcept;

  // Closes the listing.
  void reset() noexcept;

 private:
  DIR* stream_ = nullptr;
};
