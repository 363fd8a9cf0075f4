/*
 * Closes descriptors as they are replaced, and makes pipes whose ends are owned from the start.
 */
#include "platform/process/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

void UniqueFd::reset(int fd) noexcept {
  // Resetting to the number already held closes nothing.
  const int held = std::exchange(fd_, fd < 0 ? -1 : fd);
  if (held >= 0 && held != fd_) ::close(held);
}

std::optional<PipeEnds> OpenPipe(int flags) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | flags) != 0) return std::nullopt;
  return PipeEnds{UniqueFd(ends[0]), UniqueFd(ends[1])};
}
