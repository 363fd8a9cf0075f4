#include "platform/files/device_change.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_errors.h"
#include "platform/process/failure.h"
#include "platform/process/own_terminal.h"

std::unique_ptr<DeviceChange> DeviceChange::Open(const std::string& path, const std::string& target,
                                                 int flags) {
  std::unique_ptr<DeviceChange> change(new DeviceChange(path, target));
  // Non-blocking: a FIFO without a reader fails at once (ENXIO) instead of
  // waiting, and one whose reader takes nothing is waited on in poll().
  change->out_.reset(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags));
  if (!change->out_) RaiseOpenFailure(errno, path, "cannot open");
  change->refuseOwnTerminal();
  return change;
}

std::unique_ptr<DeviceChange> DeviceChange::StandardOutput() {
  std::unique_ptr<DeviceChange> change(new DeviceChange("-", "-"));
  // A descriptor of its own, closed when the writer is done; standard
  // output itself stays open, and its flags (shared with whoever else
  // writes there) are left as they are.
  change->out_.reset(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3));
  if (!change->out_) RaiseErrno(errno, "cannot write standard output", change->path_);
  change->refuseOwnTerminal();
  return change;
}

void DeviceChange::refuseOwnTerminal() {
  if (IsOwnTerminal(out_.get())) {
    // A display sent to the program's own terminal would garble the screen
    // it is shown on.
    out_.reset();
    throw Failure(kPathFileAccessError, path_ + " is a terminal", path_).because("is a terminal");
  }
}
