#include <string>
#include <vector>

#include "platform/process/standard_descriptors.h"
#include "styleeditor/borduro_command_line.h"

int main(int argc, char** argv) {
  FillClosedStandardDescriptors();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunBorduroCommandLine(args);
}
