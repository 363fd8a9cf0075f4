#include <string>
#include <vector>

#include "platform/process/signal_events.h"
#include "platform/process/standard_descriptors.h"
#include "shell/placardo_command_line.h"

int main(int argc, char** argv) {
  FillClosedStandardDescriptors();
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The process ends with its command: the signal handlers it installs go
  // with the exit.
  signal_events::KeepUntilExit();
  return RunPlacardoCommandLine(args);
}
