#include "platform/terminal/curses_library.h"

#include <type_traits>

#include "platform/process/loaded_library.h"

// Only here, for its declarations: its capability macros stay in this file.
#include <ncursesw/term.h>

static_assert(std::is_same_v<decltype(&::setupterm), decltype(CursesLibrary::setupterm)>);
static_assert(std::is_same_v<decltype(&::set_curterm), decltype(CursesLibrary::set_curterm)>);
static_assert(std::is_same_v<decltype(&::del_curterm), decltype(CursesLibrary::del_curterm)>);
static_assert(std::is_same_v<decltype(&::cur_term), decltype(CursesLibrary::cur_term)>);

namespace {

// The library of the headers the program was built with: libncursesw.so.6
// (it brings libtinfo, where the terminfo names live, with it).
std::string LibraryName() { return "libncursesw.so." + std::to_string(NCURSES_VERSION_MAJOR); }

template <typename Pointer>
void Find(const LoadedLibrary& library, const char* name, Pointer& into, std::string& missing) {
  if (!library.find(name, into) && missing.empty()) missing = name;
}

struct Opened {
  CursesLibrary library;
  std::string problem;  // empty once every name is found
};

Opened Open() {
  Opened opened;
  const std::string name = LibraryName();
  const LoadedLibrary handle(name);
  if (!handle.loaded()) {
    opened.problem = handle.problem();
    return opened;
  }
  CursesLibrary& c = opened.library;
  std::string missing;
#define BBS_FIND(symbol) Find(handle, #symbol, c.symbol, missing)
  BBS_FIND(newterm);
  BBS_FIND(set_term);
  BBS_FIND(delscreen);
  BBS_FIND(endwin);
  BBS_FIND(raw);
  BBS_FIND(noecho);
  BBS_FIND(nonl);
  BBS_FIND(typeahead);
  BBS_FIND(intrflush);
  BBS_FIND(scrollok);
  BBS_FIND(idlok);
  BBS_FIND(leaveok);
  BBS_FIND(clearok);
  BBS_FIND(def_prog_mode);
  BBS_FIND(resize_term);
  BBS_FIND(curs_set);
  BBS_FIND(beep);
  BBS_FIND(has_colors);
  BBS_FIND(start_color);
  BBS_FIND(assume_default_colors);
  BBS_FIND(use_default_colors);
  BBS_FIND(init_pair);
  BBS_FIND(werase);
  BBS_FIND(wmove);
  BBS_FIND(mvwaddch);
  BBS_FIND(mvwadd_wch);
  BBS_FIND(mvwaddnstr);
  BBS_FIND(setcchar);
  BBS_FIND(wnoutrefresh);
  BBS_FIND(doupdate);
  BBS_FIND(tigetstr);
  BBS_FIND(tigetflag);
  BBS_FIND(tiparm);
  BBS_FIND(setupterm);
  BBS_FIND(set_curterm);
  BBS_FIND(del_curterm);
  BBS_FIND(stdscr);
  BBS_FIND(curscr);
  BBS_FIND(COLORS);
  BBS_FIND(COLOR_PAIRS);
  BBS_FIND(acs_map);
  BBS_FIND(cur_term);
#undef BBS_FIND
  if (!missing.empty()) opened.problem = name + " has no " + missing;
  return opened;
}

}  // namespace

const CursesLibrary* OpenCurses(std::string& problem) {
  static const Opened opened = Open();
  problem = opened.problem;
  return opened.problem.empty() ? &opened.library : nullptr;
}
