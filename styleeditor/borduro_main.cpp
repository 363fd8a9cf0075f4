#include <string>
#include <vector>

#include "styleeditor/borduro_command_line.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunBorduroCommandLine(args);
}
