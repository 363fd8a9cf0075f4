#include "platform/files/folder_stream.h"

#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <new>

// The kernel's records (struct linux_dirent64) are read as the C library's
// struct dirent, whose layout is the same on this platform.
static_assert(sizeof(dirent) == sizeof(dirent64));
static_assert(offsetof(dirent, d_reclen) == offsetof(dirent64, d_reclen));
static_assert(offsetof(dirent, d_type) == offsetof(dirent64, d_type));
static_assert(offsetof(dirent, d_name) == offsetof(dirent64, d_name));

namespace {

// The first buffer holds a hundred entries or so; a folder that fills most
// of it is read in steps of the larger one.
constexpr std::size_t kSmallBuffer = 4096;
constexpr std::size_t kLargeBuffer = 64 * 1024;

}  // namespace

FolderStream::FolderStream(const std::string& folder)
    : owned_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC)), fd_(owned_.get()) {}

FolderStream::FolderStream(Borrowed folder) noexcept : fd_(folder.fd) {}

FolderStream::FolderStream(FolderStream&& other) noexcept { *this = std::move(other); }

FolderStream& FolderStream::operator=(FolderStream&& other) noexcept {
  if (this != &other) {
    owned_ = std::move(other.owned_);
    fd_ = std::exchange(other.fd_, -1);
    buffer_ = std::move(other.buffer_);
    capacity_ = std::exchange(other.capacity_, 0);
    position_ = std::exchange(other.position_, 0);
    length_ = std::exchange(other.length_, 0);
    ended_ = std::exchange(other.ended_, false);
  }
  return *this;
}

const dirent* FolderStream::next() noexcept {
  if (fd_ < 0) return nullptr;
  if (position_ >= length_) {
    if (ended_) {
      errno = 0;
      return nullptr;
    }
    const std::size_t wanted = !buffer_ ? kSmallBuffer : length_ > capacity_ / 2 ? kLargeBuffer : capacity_;
    if (wanted > capacity_) {
      buffer_.reset(new (std::nothrow) char[wanted]);
      capacity_ = buffer_ ? wanted : 0;
      if (!buffer_) {
        errno = ENOMEM;
        return nullptr;
      }
    }
    const ssize_t got = ::getdents64(fd_, buffer_.get(), capacity_);
    if (got < 0) return nullptr;
    position_ = 0;
    length_ = static_cast<std::size_t>(got);
    if (got == 0) {
      ended_ = true;
      errno = 0;
      return nullptr;
    }
  }
  const auto* entry = reinterpret_cast<const dirent*>(buffer_.get() + position_);
  position_ += entry->d_reclen;
  errno = 0;
  return entry;
}

void FolderStream::reset() noexcept {
  owned_.reset();
  fd_ = -1;
  buffer_.reset();
  capacity_ = position_ = length_ = 0;
  ended_ = false;
}
