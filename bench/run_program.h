// Starting another program in a benchmark's child process.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// In a forked child: the program named by arguments[0] (looked up on PATH)
// with `in`, `out` and `err` as its standard input, output and error. Never
// returns; status 127 when the program cannot be started.
[[noreturn]] inline void ExecProgram(std::vector<std::string> arguments, int in, int out, int err) {
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

// Whether `program` is found on PATH.
inline bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

// The wall time and CPU time (user and system, its children's included) of
// a child process, in seconds.
struct ChildTimes {
  double wall = -1;
  double cpu = -1;
};

// The times of a forked child that runs `startChild` (which sets up its
// side and ends in ExecProgram or _exit), or -1 for both when the child
// could not be made or did not exit with status 0.
template <typename StartChild>
ChildTimes TimedChildWithCpu(StartChild&& startChild) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    startChild();
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return ChildTimes();
  }
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return ChildTimes{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// The wall time alone, or -1.
template <typename StartChild>
double TimedChild(StartChild&& startChild) {
  return TimedChildWithCpu(std::forward<StartChild>(startChild)).wall;
}

// One run of a program with every standard stream on /dev/null (and, with
// `utf8`, in the C.UTF-8 locale): its wall time in seconds, or -1 when it
// failed.
inline double RunIntoNull(std::vector<std::string> arguments, bool utf8 = false) {
  return TimedChild([&] {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0) ::_exit(126);
    if (utf8) ::setenv("LC_ALL", "C.UTF-8", 1);
    ExecProgram(std::move(arguments), null, null, null);
  });
}

}  // namespace bench
