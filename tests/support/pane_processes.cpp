#include "support/pane_processes.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace e2e {

namespace {

// A file of /proc/PID, empty when the process is gone. Read with read(2):
// a process that ends while it is read makes the read fail (ESRCH), which
// the stream library would throw.
std::string ProcFile(int pid, const char* name) {
  const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  for (ssize_t count; (count = ::read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(count));
  ::close(fd);
  return text;
}

// The fields of /proc/PID/stat after the command name, which may itself
// hold spaces and parentheses: [0] is the state, [2] the process group,
// [5] the terminal's foreground process group.
std::vector<std::string> StatusFields(int pid) {
  const std::string stat = ProcFile(pid, "stat");
  const std::size_t close = stat.rfind(')');
  std::vector<std::string> fields;
  if (close == std::string::npos) return fields;
  std::istringstream rest(stat.substr(close + 1));
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

// Whether the system call that process sleeps in (its number and
// arguments, as /proc/PID/syscall gives them) waits with no deadline.
bool CallWaitsWithoutDeadline(long number, const std::vector<unsigned long long>& arguments) {
  auto argument = [&](std::size_t i) { return i < arguments.size() ? arguments[i] : 0ull; };
  // poll's and epoll_wait's timeout is an int; a negative one waits for ever.
  auto negative = [](unsigned long long value) { return static_cast<int>(value & 0xffffffffu) < 0; };
  switch (number) {
    case SYS_read:
    case SYS_wait4:
    case SYS_waitid:
    case SYS_rt_sigsuspend:
#ifdef SYS_pause
    case SYS_pause:
#endif
      return true;
#ifdef SYS_poll
    case SYS_poll:
      return negative(argument(2));
#endif
    case SYS_ppoll:
      return argument(2) == 0;
#ifdef SYS_select
    case SYS_select:
#endif
    case SYS_pselect6:
      return argument(4) == 0;
#ifdef SYS_epoll_wait
    case SYS_epoll_wait:
#endif
    case SYS_epoll_pwait:
      return negative(argument(3));
    default:
      return false;
  }
}

}  // namespace

std::vector<int> ForegroundProcesses(int leader) {
  const std::vector<std::string> leaderFields = StatusFields(leader);
  std::vector<int> pids;
  if (leaderFields.size() < 6) return pids;
  const std::string group = leaderFields[5];
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const int pid = std::atoi(name.c_str());
    const std::vector<std::string> fields = StatusFields(pid);
    if (fields.size() > 2 && fields[2] == group) pids.push_back(pid);
  }
  return pids;
}

bool WaitsWithoutDeadline(int pid) {
  const std::vector<std::string> fields = StatusFields(pid);
  if (fields.empty()) return true;  // gone
  const std::string& state = fields[0];
  if (state == "Z" || state == "X" || state == "T" || state == "t") return true;
  if (state != "S") return false;
  std::istringstream call(ProcFile(pid, "syscall"));
  std::string first;
  if (!(call >> first)) return true;  // not readable here: asleep is all we know
  if (first == "running") return false;
  std::vector<unsigned long long> arguments;
  for (std::string word; arguments.size() < 6 && call >> word;)
    arguments.push_back(std::strtoull(word.c_str(), nullptr, 16));
  return CallWaitsWithoutDeadline(std::atol(first.c_str()), arguments);
}

long long ReadCalls(const std::vector<int>& pids) {
  long long total = 0;
  bool found = false;
  for (int pid : pids) {
    std::istringstream io(ProcFile(pid, "io"));
    for (std::string name, value; io >> name >> value;) {
      if (name == "syscr:") {
        total += std::atoll(value.c_str());
        found = true;
      }
    }
  }
  return found ? total : -1;
}

int UnreadInput(const std::filesystem::path& tty) {
  const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  int unread = 0;
  if (::ioctl(fd, FIONREAD, &unread) != 0) unread = 0;
  ::close(fd);
  return unread;
}

std::string CommandName(int pid) {
  std::string name = ProcFile(pid, "comm");
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

}  // namespace e2e
