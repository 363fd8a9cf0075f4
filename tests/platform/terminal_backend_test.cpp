// The terminal backend on a pseudo-terminal: what it writes for the grid,
// and the keys it reads back.

#include "platform/terminal/terminal_backend.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <cstdlib>
#include <regex>
#include <string>

#include "platform/process/signal_events.h"
#include "platform/terminal/terminal_session.h"
#include "support/pseudo_terminal.h"

namespace {

// The longest any test here waits for a key. Reads that must end early (a
// signal, a hangup) still end well within it; reaching it is a failure.
constexpr int kLongestWaitMs = 10000;

TerminalOptions OptionsFor(const PseudoTerminal& terminal, const char* type) {
  TerminalOptions options;
  options.inputFd = terminal.terminalFd();
  options.outputFd = terminal.terminalFd();
  options.terminalType = type;
  options.bellIntervalMs = 60000;
  return options;
}

void Put(Screen& screen, int row, int column, const std::string& text, std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    *screen.cellAt(row, column + static_cast<int>(i)) =
        ScreenCell{static_cast<std::uint8_t>(text[i]), attribute};
  }
}

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

class TerminalBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("LC_ALL", "C.UTF-8", 1); }
  void TearDown() override { unsetenv("LC_ALL"); }
};

TEST_F(TerminalBackendTest, ShowsGlyphsAndSixteenColours) {
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  EXPECT_EQ(backend.colourDepth(), ColourDepth::Sixteen);
  EXPECT_TRUE(backend.hasColours());
  EXPECT_TRUE(backend.unicodeGlyphs());
  Screen screen;
  Put(screen, 1, 1, "\xc9\xcd\xbb\xb0\x01\x11", AttributeFor(15, 1));
  backend.present(screen);
  std::string output = terminal.takeOutput();
  EXPECT_TRUE(Contains(output, "╔═╗░☺◄")) << output;
  EXPECT_TRUE(Contains(output, "\x1b[97m")) << "bright white foreground";
  EXPECT_TRUE(Contains(output, "\x1b[44m")) << "blue background";
  backend.close(true);
}

TEST_F(TerminalBackendTest, EightColourTerminalShowsBrightAsBold) {
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "xterm"));
  EXPECT_EQ(backend.colourDepth(), ColourDepth::EightTight);
  Screen screen;
  Put(screen, 2, 1, "Brown", AttributeFor(6, 4));
  Put(screen, 3, 1, "Yellow", AttributeFor(14, 1));
  backend.present(screen);
  std::string output = terminal.takeOutput();
  EXPECT_TRUE(std::regex_search(output, std::regex("\x1b\\[33m\x1b\\[41mBrown"))) << output;
  EXPECT_TRUE(std::regex_search(output, std::regex("\x1b\\[[0-9;]*1[;m].*\x1b\\[33m\x1b\\[44mYellow")))
      << output;
  backend.close(true);
}

TEST_F(TerminalBackendTest, SendsOnlyTheCellsThatChanged) {
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  Screen screen;
  for (int row = 1; row <= kScreenRows; ++row) Put(screen, row, 1, std::string(80, 'w'), AttributeFor(14, 1));
  backend.present(screen);
  std::size_t full = terminal.takeOutput().size();
  Put(screen, 12, 40, "X", AttributeFor(14, 1));
  backend.present(screen);
  std::string change = terminal.takeOutput();
  EXPECT_TRUE(Contains(change, "X"));
  // Cursor address, attribute set-up (one full SGR, as every cell carries
  // the protected mark on a bce terminal), the cell, the attribute reset.
  EXPECT_LE(change.size(), 40u) << change;
  EXPECT_GT(full, 2000u);
  backend.present(screen);
  EXPECT_EQ(terminal.takeOutput(), "");
  backend.close(true);
}

// Coloured blanks are written out, never erased with the background colour
// (EL, ECH, ED), even where the terminal claims it keeps that colour: tmux,
// for one, drops erased cells from what it reports of a pane.
TEST_F(TerminalBackendTest, ColouredBlanksAreWrittenNotErased) {
  for (const char* type : {"xterm-256color", "linux", "screen-256color"}) {
    PseudoTerminal terminal;
    TerminalBackend backend(OptionsFor(terminal, type));
    Screen screen;
    screen.setPrintColour(15, 3);
    screen.clear();
    Put(screen, 12, 30, "MIDDLE", AttributeFor(15, 1));
    backend.present(screen);
    const std::string first = terminal.takeOutput();
    Put(screen, 12, 30, "      ", AttributeFor(15, 3));
    backend.present(screen);
    const std::string second = terminal.takeOutput();
    for (const std::string& output : {first, second}) {
      // What follows the first clear of the whole screen (in the terminal's
      // own colours, or grey on black).
      std::smatch clear;
      const std::string update =
          std::regex_search(output, clear, std::regex("\x1b\\[[0-9]*J")) ? clear.suffix().str() : output;
      EXPECT_FALSE(std::regex_search(update, std::regex("\x1b\\[[0-9]*[KXJ]"))) << type << "\n" << update;
    }
    EXPECT_TRUE(Contains(second, "      ")) << type << "\n" << second;
    backend.close(true);
  }
}

TEST_F(TerminalBackendTest, MonochromeTerminalUsesReverseVideo) {
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "vt100"));
  EXPECT_FALSE(backend.hasColours());
  Screen screen;
  Put(screen, 1, 1, "BAR", AttributeFor(15, 5));
  backend.present(screen);
  std::string output = terminal.takeOutput();
  EXPECT_TRUE(std::regex_search(output, std::regex("\x1b\\[[0-9;]*7m[^\x1b]*BAR"))) << output;
  backend.close(true);
}

TEST_F(TerminalBackendTest, LineDrawingSetOutsideUtf8) {
  setenv("LC_ALL", "C", 1);
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "xterm"));
  EXPECT_FALSE(backend.unicodeGlyphs());
  Screen screen;
  Put(screen, 1, 1, "\xc9\xcd\xbb", AttributeFor(7, 0));
  Put(screen, 2, 1, "caf\x82", AttributeFor(7, 0));
  backend.present(screen);
  std::string output = terminal.takeOutput();
  // Line-drawing set: corner, edge, corner.
  EXPECT_TRUE(std::regex_search(output, std::regex("\x1b\\(0(\x1b\\[[0-9;]*m)*lqk"))) << output;
  EXPECT_TRUE(Contains(output, "cafe")) << output;
  backend.close(true);
}

TEST_F(TerminalBackendTest, CursorShapesDiffer) {
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  Screen screen;
  screen.locate(5, 10);
  screen.setCursorVisible(true);
  screen.setCursorShape(CursorShape::TallBlock);
  backend.present(screen);
  std::string tall = terminal.takeOutput();
  EXPECT_TRUE(Contains(tall, "\x1b[2 q")) << tall;
  EXPECT_TRUE(Contains(tall, "\x1b[5;10H")) << tall;
  screen.setCursorShape(CursorShape::ThinBar);
  backend.present(screen);
  std::string thin = terminal.takeOutput();
  EXPECT_TRUE(Contains(thin, "\x1b[4 q")) << thin;
  screen.setCursorVisible(false);
  backend.present(screen);
  EXPECT_TRUE(Contains(terminal.takeOutput(), "\x1b[?25l"));
  backend.close(true);
}

TEST_F(TerminalBackendTest, ReadsKeysAndTimesOut) {
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  terminal.type("\x1b[A\x1bOPq\x1b[1~\x1b[4~");
  EXPECT_EQ(backend.readKey(2000), keys::Up);
  EXPECT_EQ(backend.readKey(2000), keys::F1);
  EXPECT_EQ(backend.readKey(2000), "q");
  EXPECT_EQ(backend.readKey(2000), keys::Home);
  EXPECT_EQ(backend.readKey(2000), keys::End);
  terminal.type("\x1b");
  EXPECT_EQ(backend.readKey(2000), keys::Esc);
  EXPECT_EQ(backend.readKey(20), "");
  EXPECT_EQ(backend.readKey(0), "");
  backend.close(true);
}

// The pseudo-terminal plays a terminal of the progressive keyboard
// protocol: it answers the question with its flags (kitty answers
// ESC [ ? 0 u), and its Primary Device Attributes, as kitty does.
TEST_F(TerminalBackendTest, TheKeyboardProtocolIsUsedWhereTheTerminalSpeaksIt) {
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  EXPECT_TRUE(Contains(terminal.takeOutput(), "\x1b[?u\x1b[c"));
  EXPECT_FALSE(backend.keyboardProtocolOn());
  terminal.type("\x1b[?0u\x1b[?62;22c\x1b[27u");
  EXPECT_EQ(backend.readKey(kLongestWaitMs), keys::Esc);
  EXPECT_TRUE(backend.keyboardProtocolOn());
  EXPECT_TRUE(Contains(terminal.takeOutput(), "\x1b[>1u"));
  terminal.type("\x1b[97;5u\x1b[A");
  EXPECT_EQ(backend.readKey(kLongestWaitMs), KeyCode(1, '\x01'));
  EXPECT_EQ(backend.readKey(kLongestWaitMs), keys::Up);

  // A child process (the command shell, the editor) gets the keys in their
  // usual forms, and the program gets the protocol back after it.
  backend.suspend();
  EXPECT_TRUE(Contains(terminal.takeOutput(), "\x1b[<u"));
  EXPECT_FALSE(backend.keyboardProtocolOn());
  backend.resume();
  EXPECT_TRUE(Contains(terminal.takeOutput(), "\x1b[>1u"));
  EXPECT_TRUE(backend.keyboardProtocolOn());
  // And every way out pops it.
  backend.close(true);
  const std::string last = terminal.takeOutput();
  EXPECT_TRUE(Contains(last, "\x1b[<u")) << last;
  EXPECT_FALSE(backend.keyboardProtocolOn());
}

TEST_F(TerminalBackendTest, ATerminalWithoutTheKeyboardProtocolKeepsTheEscWait) {
  // It answers only the Primary Device Attributes: nothing is pushed, and a
  // lone Esc is still told from a sequence by the decoder's wait.
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  terminal.takeOutput();
  terminal.type("\x1b[?1;2c\x1b");
  EXPECT_EQ(backend.readKey(kLongestWaitMs), keys::Esc);
  EXPECT_FALSE(backend.keyboardProtocolOn());
  backend.suspend();
  backend.resume();
  backend.close(true);
  const std::string all = terminal.takeOutput();
  EXPECT_FALSE(Contains(all, "\x1b[>1u")) << all;
  EXPECT_FALSE(Contains(all, "\x1b[<u")) << all;
}

TEST_F(TerminalBackendTest, TooSmallTerminalShowsNoticeAndHoldsKeys) {
  PseudoTerminal terminal(20, 60);
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  EXPECT_TRUE(backend.tooSmall());
  EXPECT_TRUE(Contains(terminal.takeOutput(), "Terminal too small: need 80 x 25, have 60x20"));
  Screen screen;
  Put(screen, 1, 1, "HELLO", AttributeFor(7, 0));
  backend.present(screen);
  EXPECT_FALSE(Contains(terminal.takeOutput(), "HELLO"));
  terminal.type("a");
  EXPECT_EQ(backend.readKey(100), "");
  terminal.setSize(30, 100);
  backend.handleResize();
  EXPECT_FALSE(backend.tooSmall());
  EXPECT_TRUE(Contains(terminal.takeOutput(), "HELLO"));
  EXPECT_EQ(backend.readKey(0), "a");
  backend.close(true);
}

TEST_F(TerminalBackendTest, NarrowTerminalSplitsTheNotice) {
  PseudoTerminal terminal(10, 30);
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  std::string output = terminal.takeOutput();
  EXPECT_TRUE(Contains(output, "Terminal too small:")) << output;
  EXPECT_TRUE(Contains(output, "need 80 x 25, have 30x10")) << output;
  backend.close(true);
}

TEST_F(TerminalBackendTest, ResizeSignalRepaints) {
  ASSERT_TRUE(signal_events::Install());
  {
    PseudoTerminal terminal;
    TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
    Screen screen;
    Put(screen, 1, 1, "GRID", AttributeFor(7, 0));
    backend.present(screen);
    terminal.takeOutput();
    terminal.setSize(24, 80);
    raise(SIGWINCH);
    EXPECT_EQ(backend.readKey(50), "");
    EXPECT_TRUE(Contains(terminal.takeOutput(), "have 80x24"));
    terminal.setSize(25, 80);
    raise(SIGWINCH);
    EXPECT_EQ(backend.readKey(50), "");
    EXPECT_TRUE(Contains(terminal.takeOutput(), "GRID"));
    backend.close(true);
  }
  signal_events::Uninstall();
}

TEST_F(TerminalBackendTest, EndingSignalEndsTheWait) {
  ASSERT_TRUE(signal_events::Install());
  {
    PseudoTerminal terminal;
    TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
    raise(SIGTERM);
    try {
      // Bounded, so that a wait that misses the signal fails instead of
      // hanging; the signal ends it at once.
      backend.readKey(kLongestWaitMs);
      ADD_FAILURE() << "the wait went on after SIGTERM";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, 128 + SIGTERM);
    }
    backend.close(true);
  }
  signal_events::ClearTermination();
  signal_events::Uninstall();
}

TEST_F(TerminalBackendTest, HangupEndsTheWait) {
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  terminal.hangUp();
  try {
    backend.readKey(kLongestWaitMs);
    ADD_FAILURE() << "the wait went on after the hangup";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 128 + SIGHUP);
  }
  backend.close(true);
}

TEST_F(TerminalBackendTest, SuspendLeavesAndResumeRepaints) {
  PseudoTerminal terminal;
  termios before{};
  tcgetattr(terminal.terminalFd(), &before);
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  Screen screen;
  Put(screen, 3, 3, "KEEP", AttributeFor(15, 2));
  backend.present(screen);
  EXPECT_TRUE(Contains(terminal.takeOutput(), "\x1b[?1049h"));
  backend.suspend();
  EXPECT_TRUE(Contains(terminal.takeOutput(), "\x1b[?1049l"));
  termios during{};
  tcgetattr(terminal.terminalFd(), &during);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO), before.c_lflag & (ICANON | ECHO));
  backend.resume();
  std::string back = terminal.takeOutput();
  EXPECT_TRUE(Contains(back, "\x1b[?1049h")) << back;
  EXPECT_TRUE(Contains(back, "KEEP")) << back;
  backend.close(true);
  termios after{};
  tcgetattr(terminal.terminalFd(), &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

// Before a child process the whole grid goes onto the normal screen in its
// colours (the command shell's black screen with its title bar).
TEST_F(TerminalBackendTest, SuspendPrintsTheWholeGridInItsColours) {
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  Screen screen;
  for (int row = 1; row <= 25; ++row) Put(screen, row, 1, std::string(80, ' '), AttributeFor(0, 0));
  Put(screen, 2, 20, "Type EXIT", AttributeFor(14, 1));
  screen.locate(5, 1);
  screen.setCursorVisible(true);
  backend.present(screen);
  terminal.takeOutput();
  backend.suspend();
  const std::string output = std::regex_replace(terminal.takeOutput(), std::regex("\r\r\n"), "\r\n");
  const std::size_t leave = output.find("\x1b[?1049l");
  ASSERT_NE(leave, std::string::npos) << output;
  // Sixteen colours and UTF-8, as ReprintTerminal has them unless told.
  const std::string expected = ReprintedGrid(screen.cells(), 5, 1, ReprintTerminal{});
  ASSERT_GE(output.size(), leave + expected.size()) << output;
  EXPECT_EQ(output.substr(output.size() - expected.size()), expected) << output;
  backend.resume();
  backend.close(true);
}

TEST_F(TerminalBackendTest, RawModesWhileRunning) {
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  termios modes{};
  tcgetattr(terminal.terminalFd(), &modes);
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_NE(modes.c_lflag & ISIG, 0u) << "Ctrl-C still interrupts";
  EXPECT_EQ(modes.c_cc[VQUIT], _POSIX_VDISABLE);
  EXPECT_EQ(modes.c_cc[VSUSP], _POSIX_VDISABLE);
  EXPECT_EQ(modes.c_iflag & (IXON | ICRNL), 0u);
  backend.close(true);
}

TEST_F(TerminalBackendTest, BellIsRateLimited) {
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  terminal.takeOutput();
  backend.bell();
  backend.bell();
  EXPECT_EQ(backend.bellsRung(), 1);
  std::string output = terminal.takeOutput();
  EXPECT_EQ(std::count(output.begin(), output.end(), '\a'), 1) << output;
  backend.close(true);
}

TEST_F(TerminalBackendTest, ClosingWithoutClearingLeavesTheGridReadable) {
  PseudoTerminal terminal;
  TerminalBackend backend(OptionsFor(terminal, "xterm-256color"));
  Screen screen;
  Put(screen, 25, 1, "LAST LINE", AttributeFor(7, 0));
  backend.present(screen);
  terminal.takeOutput();
  backend.close(false);
  std::string output = terminal.takeOutput();
  std::size_t leave = output.find("\x1b[?1049l");
  ASSERT_NE(leave, std::string::npos) << output;
  EXPECT_NE(output.find("LAST LINE", leave), std::string::npos) << output;
}

// What follows the program on the terminal once it has closed without
// clearing: the shell's prompt must come on the row below the last one that
// shows anything (or below the program's cursor), so a farewell line on the
// top row stays in view.
TEST_F(TerminalBackendTest, ClosingWithoutClearingPutsThePromptBelowTheGrid) {
  struct Case {
    const char* type;
    int textRow;         // the one row with text
    int cursorRow;       // where the program left its cursor
    std::string ending;  // the last bytes sent
  };
  const Case cases[] = {
      // With an alternate screen the grid is printed again in its colours
      // down to the last row kept; blank rows below are left out.
      {"xterm-256color", 1, 1,
       "\x1b[?1049l\x1b[23;0;0t\r\x1b[?1l\x1b>         \x1b[0;93;44mTHANKS\x1b[0m\r\n"},
      {"xterm-256color", 1, 4, "THANKS\x1b[0m\r\n\r\n\r\n"},
      // Without one the grid stays on the terminal and the cursor moves below
      // it (vt100's cup asks for padding, which is not sent).
      {"vt100", 1, 1, "\x1b[2;1H"},
      {"vt100", 3, 7, "\x1b[7;1H"},
      {"vt100", 25, 1, "\x1b[25;1H\r\n"},
  };
  for (const Case& c : cases) {
    PseudoTerminal terminal;
    TerminalBackend backend(OptionsFor(terminal, c.type));
    Screen screen;
    Put(screen, c.textRow, 10, "THANKS", AttributeFor(14, 1));
    screen.locate(c.cursorRow, 1);
    backend.present(screen);
    terminal.takeOutput();
    backend.close(false);
    // The terminal is back in its own modes, which turn a line feed into
    // CR LF: the program's CR LF arrives as CR CR LF.
    const std::string output = std::regex_replace(terminal.takeOutput(), std::regex("\r\r\n"), "\r\n");
    ASSERT_GE(output.size(), c.ending.size()) << c.type << " row " << c.textRow;
    EXPECT_EQ(output.substr(output.size() - c.ending.size()), c.ending)
        << c.type << " row " << c.textRow << "\n"
        << output;
  }
}

TEST_F(TerminalBackendTest, RefusesUnknownAndDumbTerminals) {
  PseudoTerminal terminal;
  for (const char* type : {"no-such-terminal-xyz", "dumb"}) {
    try {
      TerminalBackend backend(OptionsFor(terminal, type));
      ADD_FAILURE() << type << " was accepted";
    } catch (const TerminalUnavailable& problem) {
      EXPECT_TRUE(Contains(problem.what(), type)) << problem.what();
    }
  }
  EXPECT_EQ(terminal.takeOutput(), "");
}

}  // namespace
