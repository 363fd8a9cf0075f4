// Starting another program in a benchmark's child process.
#pragma once

#include <unistd.h>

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

}  // namespace bench
