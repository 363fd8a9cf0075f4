// Starting another program in a benchmark's child process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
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

// The wall time in seconds of a forked child that runs `startChild` (which
// sets up its side and ends in ExecProgram or _exit), or -1 when the child
// could not be made or did not exit with status 0.
template <typename StartChild>
double TimedChild(StartChild&& startChild) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    startChild();
    ::_exit(127);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
