#pragma once
// The backend of a real run: shows the grid on a terminal through ncursesw
// (opened when the first backend is made: curses_library.h)
// and reads keys from the terminal's input descriptor through KeyDecoder.
//
// - All 256 code page 437 glyphs appear, in a UTF-8 locale as Unicode and
//   otherwise through the terminal's line-drawing set and nearest ASCII.
// - PC colours map to curses colours; bright foregrounds use colours 8-15
//   where the terminal has them, bold otherwise; without colours the
//   attributes become normal, bold, reverse and underlined video.
// - Blank cells are written out, never erased with the background colour,
//   so that their colour survives wherever the terminal keeps cells.
// - present() sends only the cells that changed, in one refresh; a resize or
//   coming back from a child process repaints everything. Before a child
//   process the grid is written onto the normal screen in its colours;
//   coming back, the modes a child may have left on (mouse reports,
//   bracketed paste, application keypad) are switched off. While the
//   terminal is smaller than 80 x 25 a notice replaces the grid and keys are
//   held back until it is large enough again.
// - Keys are read by poll() on the input descriptor and the signal
//   self-pipe; an ending signal (SIGINT, SIGTERM, SIGHUP) noticed in a wait,
//   or the terminal hanging up, ends the program with ProgramExit{128 +
//   signal}.

#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/terminal/backend.h"
#include "platform/terminal/grid_reprint.h"
#include "platform/terminal/terminal_input_wait.h"
#include "platform/terminal/terminal_look.h"

struct CursesLibrary;

// The terminal cannot be used (unknown type, no cursor addressing ...); the
// message says why in one line.
class TerminalUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TerminalOptions {
  int inputFd = 0;
  int outputFd = 1;
  std::string terminalType;  // empty: the TERM environment variable
  int frameIntervalMs = 8;   // spacing of animation frames
  int bellIntervalMs = 100;  // at most one bell this often
  // Ask the terminal at start whether it speaks the progressive keyboard
  // protocol, and use it where it does (see TerminalBackend).
  bool askKeyboardProtocol = true;
};

// The progressive keyboard protocol (kitty, foot, WezTerm, Ghostty, recent
// Alacritty and iTerm2): at start the backend asks the terminal whether it
// speaks it (ESC [ ? u, with a Primary Device Attributes query after it that
// every terminal answers, so that nothing waits for an answer that never
// comes). A terminal that answers gets "disambiguate escape codes" (flag 1)
// pushed as soon as its answer is read: it then sends Esc as a sequence of
// its own, delivered at once, where elsewhere a lone Esc waits out the
// decoder's window. The flag is popped again before a child process runs
// and on every way out (and by the crash handler).
class TerminalBackend : public Backend {
 public:
  explicit TerminalBackend(const TerminalOptions& options = TerminalOptions());
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void present(const Screen& screen) override;
  void presentFrame(const Screen& screen) override;
  KeyCode readKey(int timeoutMs) override;
  void suspend() override;
  void resume() override;
  void bell() override;
  bool hasColours() const override { return depth_ != ColourDepth::None; }

  // Gives the terminal back in the modes it had: cursor shape and
  // visibility, line discipline, main screen. With clearScreen false the
  // last grid is left readable on the terminal (printed again in its colours
  // after leaving an alternate screen) down to its last row with text, or
  // the program's cursor row if lower, and the cursor stands at the start of
  // the next row, where the shell's prompt follows. Safe to call twice.
  void close(bool clearScreen);
  // Reads the terminal size again and repaints, or shows the size notice.
  // Called by the wait after SIGWINCH; tests call it directly.
  void handleResize();

  ColourDepth colourDepth() const { return depth_; }
  bool unicodeGlyphs() const { return unicode_; }
  bool tooSmall() const { return rows_ < kScreenRows || columns_ < kScreenColumns; }
  int bellsRung() const { return bellsRung_; }
  // Whether the terminal's keys come in the progressive keyboard protocol now.
  bool keyboardProtocolOn() const { return protocolOn_; }

 private:
  void setUpModes();
  void setUpColours();
  void drawChanges();
  void fullRepaint();
  void showSizeNotice();
  void putCell(int index, const ScreenCell& cell);
  void placeCursor();  // before an update: hides it or moves it in place
  void showCursor();   // after an update: visibility and shape
  void forgetShownCursor();
  void sendCursorShape(int decscusrShape);
  void leaveScreen(bool clearScreen);
  void printLastGrid();
  void printWholeGrid();
  ReprintTerminal reprintTerminal() const;
  void placePromptBelowGrid();
  int rowsToKeep() const;
  void checkSignals();
  // Pushes or pops the protocol's flag where the terminal speaks it (has
  // answered ESC [ ? u).
  void switchProtocol(bool on);

  TerminalOptions options_;
  const CursesLibrary* curses_ = nullptr;  // ncursesw, opened by the first backend
  void* screen_ = nullptr;                 // the curses SCREEN
  std::FILE* output_ = nullptr;
  std::FILE* input_ = nullptr;
  TerminalInputWait keyboard_;
  ColourDepth depth_ = ColourDepth::None;
  bool unicode_ = false;
  bool wideGlyph_[256] = {};                     // glyphs a UTF-8 terminal would show two columns wide
  const char* cursorShapeCapability_ = nullptr;  // DECSCUSR, when the terminal has it
  bool alternateScreen_ = false;
  bool protectCells_ = false;  // write blanks out instead of erasing them
  int rows_ = kScreenRows;
  int columns_ = kScreenColumns;

  // What the program wants shown, and what the terminal shows now.
  std::array<ScreenCell, kScreenCells> wanted_{};
  std::array<ScreenCell, kScreenCells> shown_{};
  bool shownValid_ = false;
  bool everPresented_ = false;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  CursorShape cursorShape_ = CursorShape::ThinBar;
  int shownCursorVisibility_ = -1;  // curs_set value sent last; -1 unknown
  int shownCursorShape_ = -1;       // DECSCUSR value sent last; -1 unknown
  bool shapeChanged_ = false;       // a shape other than the terminal's default is set

  std::deque<KeyCode> heldKeys_;  // typed while the terminal was too small
  bool suspended_ = false;
  bool closed_ = false;
  bool protocolOn_ = false;  // flag 1 is pushed
  std::chrono::steady_clock::time_point lastFrame_{};
  std::chrono::steady_clock::time_point lastBell_{};
  int bellsRung_ = 0;
};
