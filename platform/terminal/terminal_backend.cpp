#include "platform/terminal/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/signal_events.h"
#include "platform/process/unique_fd.h"
#include "platform/terminal/grid_reprint.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_session.h"
#include "platform/text/cp437.h"

// Last: the curses header it includes defines macros (OK, ERR, TRUE ...)
// that must not rewrite names declared by the headers above.
#include "platform/terminal/curses_library.h"

namespace {

// DECSCUSR shapes: 0 the terminal's default, 2 steady block, 4 steady
// underline (the nearest a terminal has to a thin scan-line bar).
constexpr int kShapeDefault = 0;
constexpr int kShapeBlock = 2;
constexpr int kShapeUnderline = 4;
// Keys typed while the terminal is too small are kept up to this many.
constexpr std::size_t kMostHeldKeys = 4096;

// Terminal families known to accept DECSCUSR although their terminfo entry
// may not say so.
bool AcceptsCursorShapes(const std::string& type) {
  for (const char* family : {"xterm", "tmux", "screen", "rxvt", "alacritty", "foot", "kitty", "vte"}) {
    if (type.rfind(family, 0) == 0) return true;
  }
  return false;
}

bool UsableString(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1) && *capability != '\0';
}

std::string ChosenType(const TerminalOptions& options) {
  if (!options.terminalType.empty()) return options.terminalType;
  const char* fromEnvironment = std::getenv("TERM");
  return fromEnvironment ? fromEnvironment : "";
}

void WriteAll(int fd, const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = write(fd, data, left);
    if (written < 0 && errno == EINTR) {
      // A terminal that takes nothing (flow control held) must not keep
      // the program from ending on a signal.
      if (signal_events::PendingTermination() != 0) return;
      continue;
    }
    if (written <= 0) return;  // the terminal is gone; nothing to be done
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

// A terminfo string as it goes to the terminal once curses has left:
// padding ("$<5>", a delay for slow terminals of old) is dropped.
std::string WithoutPadding(const char* sequence) {
  std::string bytes;
  for (const char* at = sequence; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* end = std::strchr(at, '>');
      if (end) {
        at = end;
        continue;
      }
    }
    bytes.push_back(*at);
  }
  return bytes;
}

// Modes a child may have switched on and left on when it was ended or
// crashed before its own restore (vim, a shell at its prompt): mouse
// reports (1000, 1002, 1003 and the 1005, 1006 and 1015 encodings), focus
// reports (1004) and bracketed paste (2004). The program uses none of them;
// left on, they would send reports the program would read as keys, and the
// shell after the program would get them too. Terminals ignore private
// modes they do not know.
constexpr char kChildModesOff[] =
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l\x1b[?1004l\x1b[?2004l";

// The progressive keyboard protocol: the question whether the terminal
// speaks it, followed by a Primary Device Attributes query that every
// terminal answers; and the push and pop of its flag 1, "disambiguate
// escape codes".
constexpr char kKeyboardProtocolQuery[] = "\x1b[?u\x1b[c";
constexpr char kKeyboardProtocolPush[] = "\x1b[>1u";
constexpr char kKeyboardProtocolPop[] = "\x1b[<u";

void CloseStream(std::FILE*& stream) {
  if (stream) std::fclose(stream);
  stream = nullptr;
}

}  // namespace

TerminalBackend::TerminalBackend(const TerminalOptions& options)
    : options_(options), keyboard_(options.inputFd, InputEncoding::Utf8) {
  const std::string type = ChosenType(options);
  std::string problem;
  curses_ = OpenCurses(problem);
  if (curses_ == nullptr) throw TerminalUnavailable(problem);
  problem = TerminalTypeProblem(*curses_, type, options.outputFd);
  if (!problem.empty()) throw TerminalUnavailable(problem);

  // ncursesw writes UTF-8 only in a UTF-8 character type; only LC_CTYPE is
  // taken from the environment, so number formatting stays "C".
  std::setlocale(LC_CTYPE, "");
  unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  keyboard_ = TerminalInputWait(options.inputFd, unicode_ ? InputEncoding::Utf8 : InputEncoding::Latin1);

  // curses gets its own descriptors, so that closing its streams leaves the
  // program's standard input and output open; child processes do not
  // inherit them.
  UniqueFd outputCopy(fcntl(options.outputFd, F_DUPFD_CLOEXEC, 0));
  UniqueFd inputCopy(fcntl(options.inputFd, F_DUPFD_CLOEXEC, 0));
  // Each stream owns its descriptor once it is made.
  output_ = outputCopy ? fdopen(outputCopy.get(), "w") : nullptr;
  if (output_) outputCopy.release();
  input_ = inputCopy ? fdopen(inputCopy.get(), "r") : nullptr;
  if (input_) inputCopy.release();
  if (!output_ || !input_) {
    CloseStream(output_);
    CloseStream(input_);
    throw TerminalUnavailable("cannot open the terminal: " + std::string(std::strerror(errno)));
  }
  SCREEN* screen = curses_->newterm(type.c_str(), output_, input_);
  if (!screen) {
    CloseStream(output_);
    CloseStream(input_);
    throw TerminalUnavailable("unknown or unusable terminal type \"" + type + "\"");
  }
  screen_ = screen;
  curses_->set_term(screen);
  setUpModes();
  setUpColours();

  for (int code = 0; code < 256; ++code) {
    wideGlyph_[code] =
        unicode_ && wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(code)))) != 1;
  }
  const char* shapes = curses_->tigetstr("Ss");
  if (UsableString(shapes)) {
    cursorShapeCapability_ = shapes;
  } else if (AcceptsCursorShapes(type)) {
    cursorShapeCapability_ = "\x1b[%p1%d q";
  }
  alternateScreen_ = UsableString(curses_->tigetstr("smcup"));
  // A terminal that erases with the current background colour (bce) lets
  // curses clear runs of coloured blanks with EL and ECH. Such erased cells
  // are not kept everywhere: tmux leaves them out when it reports a pane's
  // contents, and some emulators do not honour bce as they claim. Cells are
  // therefore marked "protected": curses never erases a protected blank but
  // writes it out; the terminal has no protected mode, so the mark itself
  // sends nothing.
  protectCells_ = curses_->tigetflag("bce") > 0 && !UsableString(curses_->tigetstr("prot"));

  wanted_.fill(ScreenCell{32, 7});
  handleResize();
  // The answers come with the keys and are read with them: no wait here.
  if (options.askKeyboardProtocol) WriteAll(options_.outputFd, kKeyboardProtocolQuery);
}

void TerminalBackend::switchProtocol(bool on) {
  if (on == protocolOn_ || (on && (!keyboard_.keyboardProtocolAnswered() || closed_ || suspended_))) return;
  WriteAll(options_.outputFd, on ? kKeyboardProtocolPush : kKeyboardProtocolPop);
  protocolOn_ = on;
  signal_events::SetKeyboardProtocolPushed(on);
}

TerminalBackend::~TerminalBackend() { close(true); }

void TerminalBackend::setUpModes() {
  curses_->raw();
  curses_->noecho();
  curses_->nonl();
  curses_->typeahead(-1);  // never cut a refresh short because keys are waiting
  curses_->intrflush(*curses_->stdscr, FALSE);
  curses_->scrollok(*curses_->stdscr, FALSE);
  curses_->idlok(*curses_->stdscr, FALSE);
  curses_->leaveok(*curses_->stdscr, TRUE);

  // Raw input, except that Ctrl-C still interrupts (ending the program
  // cleanly through the SIGINT handler). Quit and suspend are switched off:
  // a core dump or a stopped job would leave the terminal in raw mode.
  termios modes{};
  if (tcgetattr(options_.inputFd, &modes) == 0) {
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    modes.c_lflag |= ISIG;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(options_.inputFd, TCSANOW, &modes);
  }
  curses_->def_prog_mode();  // curses restores these modes after a child process
}

void TerminalBackend::setUpColours() {
  depth_ = ColourDepth::None;
  if (!curses_->has_colors() || curses_->start_color() == ERR || *curses_->COLORS < 8) return;
  if (*curses_->COLORS >= 16 && *curses_->COLOR_PAIRS >= ColourPairsNeeded(ColourDepth::Sixteen)) {
    depth_ = ColourDepth::Sixteen;
  } else if (*curses_->COLOR_PAIRS >= ColourPairsNeeded(ColourDepth::Eight)) {
    depth_ = ColourDepth::Eight;
  } else if (*curses_->COLOR_PAIRS >= ColourPairsNeeded(ColourDepth::EightTight)) {
    depth_ = ColourDepth::EightTight;
    // Pair 0 is grey on black, sent as explicit colours rather than the
    // terminal's own defaults (which may be black on white).
    curses_->assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  } else {
    return;
  }
  // Every cell names its own pair, so pair 0 may be the terminal's default
  // colours: returning to it after an update is then a short reset.
  if (depth_ != ColourDepth::EightTight) curses_->use_default_colors();
  for (int pair = 1; pair < ColourPairsNeeded(depth_); ++pair) {
    PairColours colours = ColoursOfPair(pair, depth_);
    curses_->init_pair(static_cast<short>(pair), static_cast<short>(colours.foreground),
                       static_cast<short>(colours.background));
  }
}

void TerminalBackend::present(const Screen& screen) {
  wanted_ = screen.cells();
  cursorRow_ = screen.cursorRow();
  cursorColumn_ = screen.cursorColumn();
  cursorVisible_ = screen.cursorVisible();
  cursorShape_ = screen.cursorShape();
  everPresented_ = true;
  if (closed_ || suspended_) return;
  // A resize noticed while the program was busy is dealt with before
  // drawing at the old size.
  if (signal_events::TakeResize()) handleResize();
  if (tooSmall()) return;
  drawChanges();
}

void TerminalBackend::presentFrame(const Screen& screen) {
  using namespace std::chrono;
  const auto due = lastFrame_ + milliseconds(options_.frameIntervalMs);
  const auto now = steady_clock::now();
  if (now < due) std::this_thread::sleep_for(due - now);
  lastFrame_ = steady_clock::now();
  present(screen);
}

void TerminalBackend::drawChanges() {
  for (int index = 0; index < kScreenCells; ++index) {
    const ScreenCell& cell = wanted_[static_cast<std::size_t>(index)];
    ScreenCell& onTerminal = shown_[static_cast<std::size_t>(index)];
    if (shownValid_ && cell == onTerminal) continue;
    putCell(index, cell);
    onTerminal = cell;
  }
  shownValid_ = true;
  placeCursor();
  curses_->wnoutrefresh(*curses_->stdscr);
  curses_->doupdate();
  showCursor();
}

void TerminalBackend::putCell(int index, const ScreenCell& cell) {
  const int row = index / kScreenColumns;
  const int column = index % kScreenColumns;
  const CellLook look = LookOf(cell.attribute, depth_);
  attr_t video = A_NORMAL;
  if (look.bold) video |= A_BOLD;
  if (look.blink) video |= A_BLINK;
  if (look.reverse) video |= A_REVERSE;
  if (look.underline) video |= A_UNDERLINE;
  // Every cell carries the mark, blank or not, so that it never changes
  // between neighbours and costs no attribute changes.
  if (protectCells_) video |= A_PROTECT;
  if (unicode_ && !wideGlyph_[cell.character]) {
    wchar_t text[2] = {look.hidden ? L' ' : static_cast<wchar_t>(Cp437ToUnicode(cell.character)), L'\0'};
    cchar_t glyph;
    curses_->setcchar(&glyph, text, video, static_cast<short>(look.pair), nullptr);
    // The bottom-right cell reports an error (the cursor cannot move on)
    // but is written all the same.
    curses_->mvwadd_wch(*curses_->stdscr, row, column, &glyph);
    return;
  }
  const NarrowGlyph glyph = look.hidden ? NarrowGlyph{} : NarrowGlyphOf(cell.character);
  chtype shown = glyph.lineDrawing ? curses_->acs_map[static_cast<unsigned char>(glyph.letter)]
                                   : static_cast<chtype>(static_cast<unsigned char>(glyph.letter));
  curses_->mvwaddch(*curses_->stdscr, row, column, shown | video | (NCURSES_BITS(look.pair, 0) & A_COLOR));
}

void TerminalBackend::placeCursor() {
  if (!cursorVisible_) {
    // Hidden before the update, so that it is not seen jumping about while
    // the cells are drawn.
    if (shownCursorVisibility_ != 0) curses_->curs_set(0);
    shownCursorVisibility_ = 0;
    curses_->leaveok(*curses_->stdscr, TRUE);
    return;
  }
  curses_->leaveok(*curses_->stdscr, FALSE);
  curses_->wmove(*curses_->stdscr, cursorRow_ - 1, cursorColumn_ - 1);
}

void TerminalBackend::showCursor() {
  if (!cursorVisible_) return;
  // Shown only once the update is drawn and the cursor stands in its place.
  // Insert typing shows a tall block, overwrite typing a thin bar: curses'
  // "very visible" against normal cursor, and the DECSCUSR shapes where the
  // terminal has them.
  const bool tall = cursorShape_ == CursorShape::TallBlock;
  const int visibility = tall ? 2 : 1;
  if (visibility != shownCursorVisibility_) curses_->curs_set(visibility);
  shownCursorVisibility_ = visibility;
  sendCursorShape(tall ? kShapeBlock : kShapeUnderline);
}

void TerminalBackend::sendCursorShape(int decscusrShape) {
  if (!cursorShapeCapability_ || decscusrShape == shownCursorShape_) return;
  // curses has no call for this; the string goes straight to the terminal.
  // It is sent after curses has flushed its update (or before it leaves),
  // so the two streams never interleave.
  const char* sequence = curses_->tiparm(cursorShapeCapability_, decscusrShape);
  if (sequence) WriteAll(options_.outputFd, sequence);
  shownCursorShape_ = decscusrShape;
  shapeChanged_ = decscusrShape != kShapeDefault;
}

void TerminalBackend::forgetShownCursor() {
  shownCursorVisibility_ = -1;
  shownCursorShape_ = -1;
}

void TerminalBackend::fullRepaint() {
  if (tooSmall()) {
    showSizeNotice();
    return;
  }
  curses_->werase(*curses_->stdscr);
  curses_->clearok(*curses_->curscr, TRUE);
  shownValid_ = false;
  forgetShownCursor();
  drawChanges();
}

void TerminalBackend::showSizeNotice() {
  curses_->werase(*curses_->stdscr);
  const std::string have = "have " + std::to_string(columns_) + "x" + std::to_string(rows_);
  const std::string whole = "Terminal too small: need 80 x 25, " + have;
  // On a very narrow terminal the notice is split in two lines.
  std::vector<std::string> lines;
  if (static_cast<int>(whole.size()) <= columns_) {
    lines = {whole};
  } else {
    lines = {"Terminal too small:", "need 80 x 25, " + have};
  }
  int row = std::max(0, (rows_ - static_cast<int>(lines.size())) / 2);
  for (const std::string& line : lines) {
    int length = std::min(static_cast<int>(line.size()), columns_);
    int column = std::max(0, (columns_ - length) / 2);
    if (row < rows_) curses_->mvwaddnstr(*curses_->stdscr, row, column, line.c_str(), length);
    ++row;
  }
  if (shownCursorVisibility_ != 0) curses_->curs_set(0);
  shownCursorVisibility_ = 0;
  curses_->leaveok(*curses_->stdscr, TRUE);
  curses_->clearok(*curses_->curscr, TRUE);
  curses_->wnoutrefresh(*curses_->stdscr);
  curses_->doupdate();
  shownValid_ = false;
}

void TerminalBackend::handleResize() {
  if (closed_) return;
  winsize size{};
  if (ioctl(options_.outputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else {
    // No size known (not a real terminal): assume the screen fits.
    rows_ = kScreenRows;
    columns_ = kScreenColumns;
  }
  curses_->resize_term(rows_, columns_);
  if (suspended_) return;
  if (tooSmall()) {
    showSizeNotice();
  } else if (everPresented_) {
    fullRepaint();
  }
}

void TerminalBackend::checkSignals() {
  if (int ending = signal_events::PendingTermination()) throw ProgramExit{128 + ending};
  if (signal_events::TakeResize()) handleResize();
}

KeyCode TerminalBackend::readKey(int timeoutMs) {
  using namespace std::chrono;
  if (closed_) return KeyCode();
  const auto start = steady_clock::now();
  for (;;) {
    checkSignals();
    if (!tooSmall() && !heldKeys_.empty()) {
      KeyCode key = heldKeys_.front();
      heldKeys_.pop_front();
      return key;
    }
    int leftMs = -1;
    if (timeoutMs >= 0) {
      auto elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();
      leftMs = static_cast<int>(std::max<long long>(0, timeoutMs - elapsed));
    }
    TerminalInputWait::Result result = keyboard_.wait(leftMs, signal_events::WakeFd());
    switchProtocol(true);  // the terminal's answer comes with the keys
    switch (result.outcome) {
      case TerminalInputWait::Outcome::Key:
        if (!tooSmall()) return result.key;
        if (heldKeys_.size() < kMostHeldKeys) heldKeys_.push_back(result.key);
        break;
      case TerminalInputWait::Outcome::TimedOut:
        return KeyCode();
      case TerminalInputWait::Outcome::Woken:
        signal_events::DrainWake();
        break;
      case TerminalInputWait::Outcome::InputEnded:
        // The terminal is gone: end the run as a hangup would.
        throw ProgramExit{128 + SIGHUP};
    }
  }
}

void TerminalBackend::suspend() {
  if (closed_ || suspended_) return;
  // The child reads the keys in their usual forms.
  switchProtocol(false);
  if (shapeChanged_) sendCursorShape(kShapeDefault);
  curses_->curs_set(1);
  curses_->endwin();
  // The child runs on the normal screen: the last grid is written there in
  // its colours, with the cursor where the program left it, so that the
  // child's output follows what the program showed (the command shell's
  // "Type EXIT" line, for one).
  if (alternateScreen_) {
    printWholeGrid();
  } else {
    placePromptBelowGrid();
  }
  suspended_ = true;
  keyboard_.reset();
}

void TerminalBackend::resume() {
  if (closed_ || !suspended_) return;
  suspended_ = false;
  // What the child may have left behind goes first: its modes, and the
  // application keypad and cursor keys (the terminal's own "keypad local").
  WriteAll(options_.outputFd, kChildModesOff);
  if (const char* keypadLocal = curses_->tigetstr("rmkx"); UsableString(keypadLocal)) {
    WriteAll(options_.outputFd, WithoutPadding(keypadLocal));
  }
  signal_events::TakeResize();  // the repaint below covers a resize meanwhile
  forgetShownCursor();
  everPresented_ = true;
  handleResize();
  switchProtocol(true);
}

void TerminalBackend::bell() {
  using namespace std::chrono;
  if (closed_ || suspended_) return;
  const auto now = steady_clock::now();
  if (bellsRung_ > 0 && now - lastBell_ < milliseconds(options_.bellIntervalMs)) return;
  curses_->beep();
  lastBell_ = now;
  ++bellsRung_;
}

void TerminalBackend::close(bool clearScreen) {
  if (closed_) return;
  closed_ = true;
  if (!suspended_) leaveScreen(clearScreen);
  curses_->delscreen(static_cast<SCREEN*>(screen_));
  screen_ = nullptr;
  CloseStream(output_);
  CloseStream(input_);
}

void TerminalBackend::leaveScreen(bool clearScreen) {
  switchProtocol(false);
  if (clearScreen) {
    // Terminals without an alternate screen would otherwise keep the last
    // grid under the shell prompt.
    curses_->werase(*curses_->stdscr);
    curses_->leaveok(*curses_->stdscr, TRUE);
    curses_->wnoutrefresh(*curses_->stdscr);
    curses_->doupdate();
  }
  if (shapeChanged_) sendCursorShape(kShapeDefault);
  curses_->curs_set(1);
  curses_->endwin();
  if (clearScreen) return;
  if (alternateScreen_) {
    printLastGrid();
  } else {
    placePromptBelowGrid();
  }
}

namespace {

// A cell whose foreground is its background colour shows nothing.
bool InvisibleCell(const ScreenCell& cell) {
  return (cell.attribute & 0x0F) == ((cell.attribute >> 4) & 0x07);
}

}  // namespace

int TerminalBackend::rowsToKeep() const {
  // The rows down to the last one that shows anything, and at least those
  // above the program's cursor: the shell's prompt follows on the next row.
  int rows = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const ScreenCell& cell = wanted_[static_cast<std::size_t>(row * kScreenColumns + column)];
      if (!InvisibleCell(cell) && cell.character != 32 && cell.character != 0 && cell.character != 255) {
        rows = row + 1;
        break;
      }
    }
  }
  return std::max(rows, cursorRow_ - 1);
}

void TerminalBackend::placePromptBelowGrid() {
  // Without an alternate screen the grid stays where it is, but curses
  // leaves the cursor on the bottom row, where the prompt's line break would
  // scroll the top row (a farewell line, say) away. The cursor goes to the
  // row below the last one kept instead; a grid kept to the bottom row gets
  // one line break, as a program that printed to the end would.
  const char* moveTo = curses_->tigetstr("cup");
  if (!UsableString(moveTo)) return;
  const int keep = rowsToKeep();
  const int row = std::min(keep, kScreenRows - 1);  // 0-based row of the prompt
  const char* move = curses_->tiparm(moveTo, row, 0);
  if (move) WriteAll(options_.outputFd, WithoutPadding(move));
  if (keep >= kScreenRows) WriteAll(options_.outputFd, "\r\n");
}

ReprintTerminal TerminalBackend::reprintTerminal() const {
  ReprintTerminal terminal;
  terminal.depth = depth_;
  terminal.unicode = unicode_;
  for (int code = 0; code < 256; ++code)
    terminal.wideGlyph[static_cast<std::size_t>(code)] = wideGlyph_[code];
  const char* enter = curses_->tigetstr("smacs");
  const char* leave = curses_->tigetstr("rmacs");
  if (UsableString(enter) && UsableString(leave)) {
    terminal.enterLineDrawing = WithoutPadding(enter);
    terminal.leaveLineDrawing = WithoutPadding(leave);
  }
  return terminal;
}

void TerminalBackend::printLastGrid() {
  // Leaving the alternate screen took the grid away; write it out once more,
  // in its colours, so that it stays readable after the program. Trailing
  // blank rows are left out so that the last line break does not scroll the
  // top rows (a farewell line, say) out of view.
  const ReprintTerminal terminal = reprintTerminal();
  std::string text;
  const int keep = rowsToKeep();
  for (int row = 0; row < keep; ++row) {
    text += ReprintedRow(&wanted_[static_cast<std::size_t>(row * kScreenColumns)], kScreenColumns, terminal);
    text += "\r\n";
  }
  WriteAll(options_.outputFd, text);
}

void TerminalBackend::printWholeGrid() {
  // The child gets the screen the program drew for it, every row in its
  // colours (the command shell's black screen with its title bar), with the
  // cursor where the program put it.
  WriteAll(options_.outputFd, ReprintedGrid(wanted_, cursorRow_, cursorColumn_, reprintTerminal()));
}
