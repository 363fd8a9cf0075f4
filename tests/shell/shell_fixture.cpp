#include "shell_fixture.h"

#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/main_screen.h"
#include "shell/placardo_run.h"

ShellTest::ShellTest() {
  ResetPlacardoRun();
  loadSettings();
}

std::string DefaultStyleList() {
  std::string bytes;
  for (int i = 0; i < 20; ++i) bytes += "\"<NULL>\"\r\n";
  return bytes;
}

std::string ColourNumberLine(int first, int second) {
  auto printForm = [](int n) { return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " "; };
  std::string line = printForm(first);
  line.resize(14, ' ');
  return line + printForm(second) + "\r\n";
}

std::string DefaultColourFile() {
  return "\x1b[1;37;44m\r\n\x1b[1;33;41m\r\n\x1b[1;33;40m\r\n\x1b[1;33;45m\r\n\x1b[1;37;42m\r\n" +
         ColourNumberLine(15, 1) + ColourNumberLine(14, 4) + ColourNumberLine(14, 0) +
         ColourNumberLine(14, 5) + ColourNumberLine(15, 2);
}
