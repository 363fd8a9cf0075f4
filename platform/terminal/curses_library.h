#pragma once
// ncursesw, opened when a terminal is first driven (dlopen) rather than
// linked: the commands that only write files or print (`placardo generate`,
// `show`, `config`) never load it or the terminfo library it brings, so
// that each of their starts maps only the libraries they use. Every curses
// function and variable of the terminal room is reached through this one
// table; the declarations stay those of <ncursesw/curses.h>.

#include <string>

// Without its function-like macros (clear, erase, refresh ...), which would
// otherwise rewrite names declared by the headers that follow.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

// TERMINAL of <ncursesw/term.h>, whose macros for every capability name
// (lines, columns, bell ...) stay out of this header.
struct term;

struct CursesLibrary {
  // Screens and modes.
  decltype(&::newterm) newterm = nullptr;
  decltype(&::set_term) set_term = nullptr;
  decltype(&::delscreen) delscreen = nullptr;
  decltype(&::endwin) endwin = nullptr;
  decltype(&::raw) raw = nullptr;
  decltype(&::noecho) noecho = nullptr;
  decltype(&::nonl) nonl = nullptr;
  decltype(&::typeahead) typeahead = nullptr;
  decltype(&::intrflush) intrflush = nullptr;
  decltype(&::scrollok) scrollok = nullptr;
  decltype(&::idlok) idlok = nullptr;
  decltype(&::leaveok) leaveok = nullptr;
  decltype(&::clearok) clearok = nullptr;
  decltype(&::def_prog_mode) def_prog_mode = nullptr;
  decltype(&::resize_term) resize_term = nullptr;
  decltype(&::curs_set) curs_set = nullptr;
  decltype(&::beep) beep = nullptr;
  // Colours.
  decltype(&::has_colors) has_colors = nullptr;
  decltype(&::start_color) start_color = nullptr;
  decltype(&::assume_default_colors) assume_default_colors = nullptr;
  decltype(&::use_default_colors) use_default_colors = nullptr;
  decltype(&::init_pair) init_pair = nullptr;
  // Drawing.
  decltype(&::werase) werase = nullptr;
  decltype(&::wmove) wmove = nullptr;
  decltype(&::mvwaddch) mvwaddch = nullptr;
  decltype(&::mvwadd_wch) mvwadd_wch = nullptr;
  decltype(&::mvwaddnstr) mvwaddnstr = nullptr;
  decltype(&::setcchar) setcchar = nullptr;
  decltype(&::wnoutrefresh) wnoutrefresh = nullptr;
  decltype(&::doupdate) doupdate = nullptr;
  // Terminfo.
  decltype(&::tigetstr) tigetstr = nullptr;
  decltype(&::tigetflag) tigetflag = nullptr;
  decltype(&::tiparm) tiparm = nullptr;
  int (*setupterm)(const char*, int, int*) = nullptr;
  term* (*set_curterm)(term*) = nullptr;
  int (*del_curterm)(term*) = nullptr;
  // The library's variables.
  WINDOW** stdscr = nullptr;
  WINDOW** curscr = nullptr;
  int* COLORS = nullptr;
  int* COLOR_PAIRS = nullptr;
  chtype* acs_map = nullptr;  // NCURSES_ACS(c) is acs_map[c]
  term** cur_term = nullptr;
};

// The library, opened on the first call and kept for the rest of the run;
// null when it cannot be opened or lacks one of the names above, with the
// reason in `problem` (one line).
const CursesLibrary* OpenCurses(std::string& problem);
