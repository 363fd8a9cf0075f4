// Counting a program's instructions with valgrind's callgrind: every
// instruction it runs in user space, on all its threads, from its start to
// its exit (the dynamic loader's included). A count does not depend on the
// machine's load, so one run is the figure.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

// The instructions callgrind counts for a shell command run in `folder`, or
// -1 when it fails.
inline long long CallgrindInstructions(const std::string& command, const std::filesystem::path& folder) {
  const std::string line = "cd '" + folder.string() +
                           "' && valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file=callgrind.log " +
                           command + " > /dev/null 2>&1";
  if (std::system(line.c_str()) != 0) return -1;
  std::ifstream in(folder / "callgrind.log");
  std::string text;
  long long total = -1;
  while (std::getline(in, text)) {
    const std::size_t at = text.find("Collected : ");
    if (at != std::string::npos) total = std::stoll(text.substr(at + 12));
  }
  return total;
}

}  // namespace bench
