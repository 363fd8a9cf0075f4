#include "platform/process/standard_descriptors.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Set once, at the start of the process, before any thread runs.
bool standardInputWasClosed = false;

bool IsClosed(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

}  // namespace

void FillClosedStandardDescriptors() {
  // One look at all three: poll marks a closed descriptor POLLNVAL and
  // waits for nothing with a timeout of 0 (a start that costs no more
  // system calls than it must).
  struct pollfd standard[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  if (::poll(standard, 3, 0) < 0) {
    for (struct pollfd& each : standard) each.revents = IsClosed(each.fd) ? POLLNVAL : 0;
  }
  for (int fd = 0; fd <= 2; ++fd) {
    if ((standard[fd].revents & POLLNVAL) == 0) continue;
    if (fd == 0) standardInputWasClosed = true;
    // The lowest free number is this one: the lower ones are open by now.
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened != fd) {
      static const char kLine[] = "cannot open /dev/null for a closed standard descriptor\n";
      if (!IsClosed(2)) (void)!::write(2, kLine, sizeof kLine - 1);
      ::_exit(1);
    }
  }
}

bool StandardInputWasClosed() { return standardInputWasClosed; }
