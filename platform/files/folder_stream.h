#pragma once
// An open folder listing as a value that closes itself, so that no way out
// of a listing, an exception included, leaves its descriptor open. The
// entries are read with getdents64 straight into a buffer of the stream's
// own: a small one first (a folder of a few dozen entries costs one read
// and no more memory than that), a larger one once a read shows the folder
// is large. A listing may also go through a folder descriptor that its
// caller keeps open for other uses (FolderScans: the journal's folder is
// listed and synced through one descriptor).

#include <dirent.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "platform/process/unique_fd.h"

class FolderStream {
 public:
  FolderStream() noexcept = default;
  // Opens `folder` for listing; when that fails the stream is empty (false)
  // and errno says why.
  explicit FolderStream(const std::string& folder);
  // Lists the folder open at `fd` from its descriptor's position on (a
  // fresh descriptor: from the start), which stays its caller's to close.
  struct Borrowed {
    int fd = -1;
  };
  explicit FolderStream(Borrowed folder) noexcept;
  ~FolderStream() = default;
  FolderStream(FolderStream&& other) noexcept;
  FolderStream& operator=(FolderStream&& other) noexcept;
  FolderStream(const FolderStream&) = delete;
  FolderStream& operator=(const FolderStream&) = delete;

  explicit operator bool() const noexcept { return fd_ >= 0; }
  // The folder's own descriptor, for fstatat and the like; still owned here
  // (or by the lender).
  int fd() const noexcept { return fd_; }

  // The next entry, in the order the folder gives them ("." and ".."
  // included); null at the end (errno then 0) or on a failure (errno set).
  // The entry stays valid until the next call.
  const dirent* next() noexcept;

  // Closes the listing.
  void reset() noexcept;

 private:
  UniqueFd owned_;
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  bool ended_ = false;
};
