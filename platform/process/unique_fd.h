#pragma once
// An open file descriptor as a value that closes itself: whoever holds the
// UniqueFd owns the descriptor, and it is closed on every way out (a return,
// an exception thrown after the open, a move over it). A bare int stays for
// descriptors that are only borrowed (standard input, a parameter).

#include <optional>
#include <utility>

class UniqueFd {
 public:
  constexpr UniqueFd() noexcept = default;
  // Takes `fd` over; a negative number (a failed open) holds nothing.
  constexpr explicit UniqueFd(int fd) noexcept : fd_(fd < 0 ? -1 : fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  // The descriptor, still owned here; -1 when none is held.
  int get() const noexcept { return fd_; }
  explicit operator bool() const noexcept { return fd_ >= 0; }

  // Hands the descriptor on (to fdopen, say) without closing it.
  int release() noexcept { return std::exchange(fd_, -1); }
  // Closes the descriptor held (errors ignored) and takes `fd` instead.
  void reset(int fd = -1) noexcept;

 private:
  int fd_ = -1;
};

// Both ends of a new pipe, close-on-exec; `flags` may add O_NONBLOCK. Empty
// when no pipe can be made (errno says why).
struct PipeEnds {
  UniqueFd read;
  UniqueFd write;
};
std::optional<PipeEnds> OpenPipe(int flags = 0);
