// The terminal layer end to end: the probe program runs in a tmux pane; keys
// are sent with send-keys and the pane is read back with capture-pane.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string RunCaptured(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    pclose(pipe);
  }
  return output;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Eventually(const std::function<bool()>& condition, int timeoutMs = 10000) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < giveUp) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

std::string ProbePath() {
  const char* binaries = std::getenv("BBS_BINARY_DIR");
  return std::string(binaries ? binaries : ".") + "/tests/termprobe";
}

// One tmux server on a socket of its own, running the probe in an 80 x 25
// pane through a small script that records the terminal modes before and
// after, the exit status and what the probe wrote on stderr.
class ProbeSession {
 public:
  explicit ProbeSession(const std::string& environment) {
    static int sessions = 0;
    socket_ = "bbs-term-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
    directory_ = fs::temp_directory_path() / socket_;
    fs::create_directories(directory_);
    std::ofstream(directory_ / "run.sh")
        << "cd " << Quote(directory_.string()) << "\n"
        // Ctrl-C reaches the whole foreground group: the script carries on
        // (a trap, unlike ignoring, is not inherited by the probe).
        << "trap : INT\n"
        << "stty -a > before.txt\n"
        << environment << " TERMPROBE_PID_FILE=pid.txt " << Quote(ProbePath()) << " 2> err.txt\n"
        << "echo $? > status.txt\n"
        << "stty -a > after.txt\n"
        << "echo PROBE-FINISHED\n"
        << "exec sleep 60\n";
    tmux("new-session -d -x 80 -y 25 -s probe " + Quote("sh " + (directory_ / "run.sh").string()));
  }
  ~ProbeSession() {
    tmux("kill-server");
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  std::string tmux(const std::string& arguments) {
    return RunCaptured("LC_ALL=C.UTF-8 tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>&1");
  }
  std::string screen() { return tmux("capture-pane -p -t probe"); }
  std::string screenWithColours() { return tmux("capture-pane -p -e -t probe"); }
  void send(const std::string& keys) { tmux("send-keys -t probe " + keys); }
  bool shows(const std::string& text) {
    return Eventually([&] { return screen().find(text) != std::string::npos; });
  }
  bool finished() {
    return shows("PROBE-FINISHED") && Eventually([&] { return !file("after.txt").empty(); });
  }
  std::string file(const std::string& name) { return ReadFile(directory_ / name); }
  int probePid() {
    Eventually([&] { return !file("pid.txt").empty(); });
    return std::atoi(file("pid.txt").c_str());
  }

 private:
  std::string socket_;
  fs::path directory_;
};

class TerminalEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(fs::is_regular_file(ProbePath())) << "no probe program at " << ProbePath();
  }
};

TEST_F(TerminalEndToEnd, KeysGlyphsAndColoursThenTerminalRestored) {
  ProbeSession session("LC_ALL=C.UTF-8 TERM=tmux-256color");
  ASSERT_TRUE(session.shows("TERMPROBE READY")) << session.screen();
  std::string coloured = session.screenWithColours();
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
    session.send(press.tmuxKey);
    EXPECT_TRUE(session.shows(std::string("LAST KEY: ") + press.name + "\n")) << press.tmuxKey << "\n"
                                                                              << session.screen();
  }
  EXPECT_NE(session.tmux("display -p -t probe '#{alternate_on}'"), "0\n");
  session.send("q");
  ASSERT_TRUE(session.finished()) << session.screen();
  EXPECT_EQ(session.file("status.txt"), "0\n");
  EXPECT_EQ(session.file("after.txt"), session.file("before.txt"));
  EXPECT_EQ(session.file("err.txt"), "");
  EXPECT_EQ(session.tmux("display -p -t probe '#{alternate_on}'"), "0\n");
}

TEST_F(TerminalEndToEnd, EndingSignalsRestoreTheTerminal) {
  // A signal from outside, a hangup, and Ctrl-C typed on the terminal.
  struct Ending {
    int signalNumber;
    const char* typedKey;
  };
  for (const Ending& ending : {Ending{SIGTERM, nullptr}, Ending{SIGHUP, nullptr}, Ending{SIGINT, "C-c"}}) {
    ProbeSession session("LC_ALL=C.UTF-8");
    ASSERT_TRUE(session.shows("TERMPROBE READY")) << session.screen();
    ASSERT_GT(session.probePid(), 0);
    if (ending.typedKey) {
      session.send(ending.typedKey);
    } else {
      kill(session.probePid(), ending.signalNumber);
    }
    ASSERT_TRUE(session.finished()) << session.screen();
    EXPECT_EQ(session.file("status.txt"), std::to_string(128 + ending.signalNumber) + "\n");
    EXPECT_EQ(session.file("after.txt"), session.file("before.txt"));
  }
}

TEST_F(TerminalEndToEnd, ProgramExitAndExceptionRestoreTheTerminal) {
  struct Ending {
    const char* key;
    const char* status;
    const char* message;
  };
  for (const Ending& ending : {Ending{"x", "7\n", ""}, Ending{"e", "1\n", "termprobe: probe failure\n"}}) {
    ProbeSession session("LC_ALL=C.UTF-8");
    ASSERT_TRUE(session.shows("TERMPROBE READY")) << session.screen();
    session.send(ending.key);
    ASSERT_TRUE(session.finished()) << session.screen();
    EXPECT_EQ(session.file("status.txt"), ending.status);
    EXPECT_EQ(session.file("err.txt"), ending.message);
    EXPECT_EQ(session.file("after.txt"), session.file("before.txt"));
  }
}

TEST_F(TerminalEndToEnd, UnknownTerminalTypeIsRefusedCleanly) {
  ProbeSession session("TERM=no-such-terminal-here");
  ASSERT_TRUE(session.finished()) << session.screen();
  EXPECT_EQ(session.file("status.txt"), "3\n");
  EXPECT_NE(session.file("err.txt").find("termprobe: unknown or unusable terminal type"), std::string::npos)
      << session.file("err.txt");
  EXPECT_EQ(session.file("after.txt"), session.file("before.txt"));
}

TEST_F(TerminalEndToEnd, NotStartedOnATerminal) {
  std::string output = RunCaptured(Quote(ProbePath()) + " < /dev/null 2>&1");
  EXPECT_EQ(output, "termprobe: must be started on a terminal\n");
  int status = std::system((Quote(ProbePath()) + " < /dev/null > /dev/null 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST_F(TerminalEndToEnd, ResizeShowsNoticeUntilLargeEnough) {
  ProbeSession session("LC_ALL=C.UTF-8");
  ASSERT_TRUE(session.shows("TERMPROBE READY")) << session.screen();
  session.tmux("resize-window -t probe -x 60 -y 20");
  EXPECT_TRUE(session.shows("Terminal too small: need 80 x 25, have 60x20")) << session.screen();
  session.send("k");
  session.tmux("resize-window -t probe -x 80 -y 25");
  EXPECT_TRUE(session.shows("TERMPROBE READY")) << session.screen();
  EXPECT_TRUE(session.shows("LAST KEY: k")) << "the key typed meanwhile was held, not lost";
  session.send("q");
  ASSERT_TRUE(session.finished()) << session.screen();
  EXPECT_EQ(session.file("after.txt"), session.file("before.txt"));
}

TEST_F(TerminalEndToEnd, ChildProcessGetsTheTerminalAndTheScreenComesBack) {
  ProbeSession session("LC_ALL=C.UTF-8 COMSPEC=/bin/sh");
  ASSERT_TRUE(session.shows("TERMPROBE READY")) << session.screen();
  session.send("s");
  EXPECT_TRUE(session.shows("CHILD RAN")) << session.screen();
  EXPECT_TRUE(session.shows("CHILD STATUS: 0")) << session.screen();
  EXPECT_TRUE(session.shows("TERMPROBE READY")) << session.screen();
  session.send("q");
  ASSERT_TRUE(session.finished()) << session.screen();
  EXPECT_EQ(session.file("after.txt"), session.file("before.txt"));
}

TEST_F(TerminalEndToEnd, LineDrawingInTheCLocale) {
  ProbeSession session("LC_ALL=C");
  ASSERT_TRUE(session.shows("TERMPROBE READY")) << session.screen();
  // tmux keeps line-drawing cells as letters of the shifted-out set.
  std::string coloured = session.screenWithColours();
  EXPECT_NE(coloured.find("\x0elqkxaaa0\x0fode"), std::string::npos) << coloured;
  session.send("q");
  ASSERT_TRUE(session.finished()) << session.screen();
}

}  // namespace
