#include "platform/system/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void UniqueFd::reset(int fd) noexcept {
  const int held = std::exchange(fd_, fd < 0 ? -1 : fd);
  if (held >= 0 && held != fd_) ::close(held);
}

int UniqueFd::close() noexcept {
  const int held = release();
  if (held < 0 || ::close(held) == 0) return 0;
  return errno;
}

std::optional<PipeEnds> OpenPipe(int flags) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | flags) != 0) return std::nullopt;
  return PipeEnds{UniqueFd(ends[0]), UniqueFd(ends[1])};
}
