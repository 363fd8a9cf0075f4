#include "platform/terminal/terminal_capabilities.h"

#include "platform/terminal/curses_library.h"

std::string TerminalTypeProblem(const CursesLibrary& curses, const std::string& terminalType, int fd) {
  if (terminalType.empty()) return "TERM is not set, so the terminal type is unknown";
  const std::string quoted = "\"" + terminalType + "\"";
  // Load the description without disturbing a terminal already in use.
  term* previous = *curses.cur_term;
  int status = 0;
  if (curses.setupterm(terminalType.c_str(), fd, &status) != OK) {
    curses.set_curterm(previous);
    if (status == -1) return "the terminfo database cannot be found (TERM=" + quoted + ")";
    if (status == 1) return "terminal type " + quoted + " is a hardcopy terminal";
    // Unknown names, and generic types such as "dumb", which curses refuses.
    return "unknown or unusable terminal type " + quoted;
  }
  term* loaded = *curses.cur_term;
  const char* cursorAddress = curses.tigetstr("cup");
  bool canAddress = cursorAddress != nullptr && cursorAddress != reinterpret_cast<const char*>(-1);
  curses.set_curterm(previous);
  curses.del_curterm(loaded);
  if (!canAddress) return "terminal type " + quoted + " cannot position the cursor";
  return std::string();
}
