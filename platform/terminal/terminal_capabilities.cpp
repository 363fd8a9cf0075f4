#include "platform/terminal/terminal_capabilities.h"

#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

std::string TerminalTypeProblem(const std::string& terminalType, int fd) {
  if (terminalType.empty()) return "TERM is not set, so the terminal type is unknown";
  const std::string quoted = "\"" + terminalType + "\"";
  // Load the description without disturbing a terminal already in use.
  TERMINAL* previous = cur_term;
  int status = 0;
  if (setupterm(terminalType.c_str(), fd, &status) != OK) {
    set_curterm(previous);
    if (status == -1) return "the terminfo database cannot be found (TERM=" + quoted + ")";
    if (status == 1) return "terminal type " + quoted + " is a hardcopy terminal";
    // Unknown names, and generic types such as "dumb", which curses refuses.
    return "unknown or unusable terminal type " + quoted;
  }
  TERMINAL* loaded = cur_term;
  char* cursorAddress = tigetstr("cup");
  bool canAddress = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  set_curterm(previous);
  del_curterm(loaded);
  if (!canAddress) return "terminal type " + quoted + " cannot position the cursor";
  return std::string();
}
