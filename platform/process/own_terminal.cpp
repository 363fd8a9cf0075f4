#include "platform/process/own_terminal.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The device of the terminal `fd` is, or 0 when it is none.
dev_t TerminalDevice(int fd) {
  struct stat info {};
  if (!::isatty(fd) || ::fstat(fd, &info) != 0) return 0;
  return info.st_rdev;
}

// The controlling terminal's device (field 7 of /proc/self/stat, after the
// command name in parentheses), or 0 for none.
dev_t ControllingTerminal() {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  std::getline(in, stat);
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return 0;
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string state;
  long parent = 0;
  long group = 0;
  long session = 0;
  unsigned long terminal = 0;
  if (!(fields >> state >> parent >> group >> session >> terminal) || terminal == 0) return 0;
  // The minor number is in bits 31-20 and 7-0, the major in bits 15-8.
  const unsigned major = static_cast<unsigned>((terminal >> 8) & 0xFFu);
  const unsigned minor = static_cast<unsigned>((terminal & 0xFFu) | ((terminal >> 12) & 0xFFF00u));
  return makedev(major, minor);
}

}  // namespace

bool IsOwnTerminal(int fd) {
  const dev_t device = TerminalDevice(fd);
  if (device == 0) return false;
  for (int own : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (TerminalDevice(own) == device) return true;
  }
  // /dev/tty is a device of its own that stands for the controlling
  // terminal, whichever that is.
  struct stat tty {};
  if (::stat("/dev/tty", &tty) == 0 && S_ISCHR(tty.st_mode) && tty.st_rdev == device) return true;
  return ControllingTerminal() == device;
}
