// The terminal layer end to end: the probe program runs in a tmux pane; keys
// are sent with send-keys and the pane is read back with capture-pane. Every
// run checks that the terminal modes are as they were before the probe.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace {

namespace fs = e2e::fs;

fs::path ProbePath() { return e2e::BuiltProgram("tests/termprobe"); }

// The probe in a pane of its own, started in a fresh folder where it leaves
// its process id (pid.txt) and what it wrote on stderr (err.txt).
class ProbeSession {
 public:
  // `term` empty keeps tmux's own; `locale` empty leaves LC_ALL unset.
  ProbeSession(const std::string& term, const std::string& locale, std::vector<std::string> environment = {})
      : folder_("termprobe") {
    environment.push_back("TERMPROBE_PID_FILE=pid.txt");
    started_ =
        pane_.start(e2e::ShellQuoted(ProbePath().string()) + " 2> err.txt",
                    {.folder = folder_.path(), .term = term, .locale = locale, .environment = environment});
  }

  const e2e::TmuxSession& pane() const { return pane_; }
  ::testing::AssertionResult started() const { return started_; }
  // Started and showing its first screen.
  ::testing::AssertionResult ready() const {
    if (!started_) return started_;
    return pane_.waitForText("TERMPROBE READY");
  }
  // The probe's exit status once it has ended, the terminal modes recorded.
  std::optional<int> finished() const { return pane_.waitForExit(); }
  bool modesRestored() const {
    return !pane_.terminalModesBefore().empty() && pane_.terminalModesAfter() == pane_.terminalModesBefore();
  }
  std::string errors() const { return e2e::ReadBytes(folder_.path() / "err.txt"); }
  int probePid() const {
    const fs::path pidFile = folder_.path() / "pid.txt";
    e2e::Eventually([&] { return !e2e::ReadBytes(pidFile).empty(); });
    return std::atoi(e2e::ReadBytes(pidFile).c_str());
  }

 private:
  e2e::WorkFolder folder_;
  e2e::TmuxSession pane_;
  ::testing::AssertionResult started_ = ::testing::AssertionFailure();
};

class TerminalEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(fs::is_regular_file(ProbePath())) << "no probe program at " << ProbePath();
  }
};

TEST_F(TerminalEndToEnd, KeysGlyphsAndColoursThenTerminalRestored) {
  ProbeSession session("tmux-256color", "C.UTF-8");
  ASSERT_TRUE(session.ready());
  const e2e::TmuxSession& pane = session.pane();
  // The first screen is drawn whole once the probe waits for a key.
  pane.settledCells();
  const std::string coloured = pane.capture();
  EXPECT_NE(coloured.find("\x1b[97m\x1b[44m╔═╗║░▒▓█☺♪é"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1b[91mRED"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1b[5m"), std::string::npos) << "blink" << coloured;

  struct Press {
    const char* tmuxKey;
    const char* name;
  };
  for (const Press& press : {Press{"Up", "Up"}, Press{"Down", "Down"}, Press{"F1", "F1"}, Press{"F10", "F10"},
                             Press{"Home", "Home"}, Press{"End", "End"}, Press{"PageUp", "PgUp"},
                             Press{"DC", "Del"}, Press{"C-End", "CtrlEnd"}, Press{"Escape", "Esc"},
                             Press{"Enter", "Enter"}, Press{"BSpace", "Backspace"}, Press{"z", "z"}}) {
    pane.keys(press.tmuxKey);
    // The line ends after the name, so F1 is not taken for F10.
    EXPECT_TRUE(pane.waitForText(std::string("LAST KEY: ") + press.name + "\n")) << press.tmuxKey;
  }
  EXPECT_TRUE(pane.alternateScreenOn());
  pane.keys("q");
  ASSERT_EQ(session.finished(), std::optional<int>(0)) << pane.screenText();
  EXPECT_TRUE(session.modesRestored());
  EXPECT_EQ(session.errors(), "");
  EXPECT_FALSE(pane.alternateScreenOn());
}

TEST_F(TerminalEndToEnd, EndingSignalsRestoreTheTerminal) {
  // A signal from outside, a hangup, and Ctrl-C typed on the terminal.
  struct Ending {
    int signalNumber;
    const char* typedKey;
  };
  for (const Ending& ending : {Ending{SIGTERM, nullptr}, Ending{SIGHUP, nullptr}, Ending{SIGINT, "C-c"}}) {
    SCOPED_TRACE("signal " + std::to_string(ending.signalNumber));
    ProbeSession session("", "C.UTF-8");
    ASSERT_TRUE(session.ready());
    const int pid = session.probePid();
    ASSERT_GT(pid, 0);
    if (ending.typedKey) {
      session.pane().keys(ending.typedKey);
    } else {
      kill(pid, ending.signalNumber);
    }
    ASSERT_EQ(session.finished(), std::optional<int>(128 + ending.signalNumber))
        << session.pane().screenText();
    EXPECT_TRUE(session.modesRestored());
  }
}

TEST_F(TerminalEndToEnd, ProgramExitAndExceptionRestoreTheTerminal) {
  struct Ending {
    const char* key;
    int status;
    const char* message;
  };
  for (const Ending& ending : {Ending{"x", 7, ""}, Ending{"e", 1, "termprobe: probe failure\n"}}) {
    SCOPED_TRACE(std::string("key ") + ending.key);
    ProbeSession session("", "C.UTF-8");
    ASSERT_TRUE(session.ready());
    session.pane().keys(ending.key);
    ASSERT_EQ(session.finished(), std::optional<int>(ending.status)) << session.pane().screenText();
    EXPECT_EQ(session.errors(), ending.message);
    EXPECT_TRUE(session.modesRestored());
  }
}

TEST_F(TerminalEndToEnd, UnknownTerminalTypeIsRefusedCleanly) {
  ProbeSession session("no-such-terminal-here", "");
  ASSERT_TRUE(session.started());
  ASSERT_EQ(session.finished(), std::optional<int>(3)) << session.pane().screenText();
  EXPECT_NE(session.errors().find("termprobe: unknown or unusable terminal type"), std::string::npos)
      << session.errors();
  EXPECT_TRUE(session.modesRestored());
}

TEST_F(TerminalEndToEnd, NotStartedOnATerminal) {
  const e2e::CommandResult run =
      e2e::RunCommand(e2e::ShellQuoted(ProbePath().string()) + " < /dev/null 2>&1");
  EXPECT_EQ(run.output, "termprobe: must be started on a terminal\n");
  ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 2);
}

TEST_F(TerminalEndToEnd, ResizeShowsNoticeUntilLargeEnough) {
  ProbeSession session("", "C.UTF-8");
  ASSERT_TRUE(session.ready());
  const e2e::TmuxSession& pane = session.pane();
  pane.resize(60, 20);
  EXPECT_TRUE(pane.waitForText("Terminal too small: need 80 x 25, have 60x20"));
  pane.keys("k");
  pane.resize(80, 25);
  EXPECT_TRUE(pane.waitForText("TERMPROBE READY"));
  EXPECT_TRUE(pane.waitForText("LAST KEY: k")) << "the key typed meanwhile was held, not lost";
  pane.keys("q");
  ASSERT_EQ(session.finished(), std::optional<int>(0)) << pane.screenText();
  EXPECT_TRUE(session.modesRestored());
}

TEST_F(TerminalEndToEnd, ChildProcessGetsTheTerminalAndTheScreenComesBack) {
  ProbeSession session("", "C.UTF-8", {"COMSPEC=/bin/sh"});
  ASSERT_TRUE(session.ready());
  const e2e::TmuxSession& pane = session.pane();
  pane.keys("s");
  EXPECT_TRUE(pane.waitForText("CHILD RAN"));
  EXPECT_TRUE(pane.waitForText("CHILD STATUS: 0"));
  EXPECT_TRUE(pane.waitForText("TERMPROBE READY"));
  pane.keys("q");
  ASSERT_EQ(session.finished(), std::optional<int>(0)) << pane.screenText();
  EXPECT_TRUE(session.modesRestored());
}

TEST_F(TerminalEndToEnd, LineDrawingInTheCLocale) {
  ProbeSession session("", "C");
  ASSERT_TRUE(session.ready());
  const e2e::TmuxSession& pane = session.pane();
  // tmux keeps line-drawing cells as letters of the shifted-out set.
  const std::string coloured = pane.capture();
  EXPECT_NE(coloured.find("\x0elqkxaaa0\x0fode"), std::string::npos) << coloured;
  pane.keys("q");
  ASSERT_EQ(session.finished(), std::optional<int>(0)) << pane.screenText();
  EXPECT_TRUE(session.modesRestored());
}

}  // namespace
