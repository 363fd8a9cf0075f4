#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A name no other run of the tests uses at the same time.
const std::string& runTag() {
  static const std::string tag = std::to_string(std::random_device{}() % 1000000000u);
  return tag;
}

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string commandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// borduro on an 80 x 25 tmux pane of its own tmux server, so that nothing
// else running on the machine is touched.
class TmuxPane {
 public:
  TmuxPane(const fs::path& folder, const std::string& command)
      : server_("borduro-e2e-" + runTag()) {
    tmux("new-session -d -x 80 -y 25 -s main -c " + shellQuoted(folder.string()) + " " +
         shellQuoted(command));
  }
  ~TmuxPane() { tmux("kill-server"); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  std::string screen() const { return commandOutput(tmuxLine("capture-pane -p -t main")); }
  // The pane with the lines scrolled above it.
  std::string screenAndHistory() const {
    return commandOutput(tmuxLine("capture-pane -p -S -100 -t main"));
  }

  // Waits until the pane shows text; false after a generous limit, so that a
  // broken program fails the test instead of hanging it.
  bool waitFor(const std::string& text) const {
    for (int attempt = 0; attempt < 300; ++attempt) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  void keys(const std::string& names) const { tmux("send-keys -t main " + names); }
  void text(const std::string& literal) const {
    tmux("send-keys -t main -l " + shellQuoted(literal));
  }

 private:
  std::string tmuxLine(const std::string& arguments) const {
    return "tmux -L " + server_ + " " + arguments + " 2>/dev/null";
  }
  void tmux(const std::string& arguments) const {
    if (std::system(tmuxLine(arguments).c_str()) != 0) {
      // kill-server after the session ended on its own is not an error.
    }
  }

  std::string server_;
};

}  // namespace

TEST(BorduroOnTerminal, DesignsAOneFrameStyleSavesItAndRestoresTheTerminal) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const char* binaries = std::getenv("BBS_BINARY_DIR");
  ASSERT_NE(binaries, nullptr) << "BBS_BINARY_DIR names the build folder";
  const fs::path program = fs::path(binaries) / "borduro";
  ASSERT_TRUE(fs::exists(program)) << program;

  const fs::path folder = fs::temp_directory_path() / ("borduro-e2e-" + runTag());
  fs::remove_all(folder);
  fs::create_directories(folder);
  struct RemoveFolder {
    fs::path path;
    ~RemoveFolder() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } removeFolder{folder};

  // The terminal modes before and after the run, and the exit status.
  const std::string command = "stty -g > before.stty; " + shellQuoted(program.string()) +
                              "; echo \"EXITED:$?\"; stty -g > after.stty; sleep 60";
  {
    TmuxPane pane(folder, command);
    ASSERT_TRUE(pane.waitFor("Borduro! v1.0")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Create Style")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("5 Frames")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("1. Style Name :")) << pane.screen();
    pane.text("square");
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("FRAME Definition - Single Frame")) << pane.screen();
    for (const char* number : {"218", "191", "196", "196", "179", "179", "192", "217"}) {
      pane.text(number);
      pane.keys("Enter");
    }
    ASSERT_TRUE(pane.waitFor("Make Changes? (Y/N):")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Style Display Blackboard - 1 Frame")) << pane.screen();
    pane.keys("Up Enter");  // "End"
    ASSERT_TRUE(pane.waitFor("Save It")) << pane.screen();
    pane.keys("Down Enter");
    ASSERT_TRUE(pane.waitFor("Create Style")) << pane.screen();
    pane.keys("Up Enter");  // "Exit"
    ASSERT_TRUE(pane.waitFor("EXITED:")) << pane.screen();

    // The last screen is written out again when the terminal is handed back;
    // the shell's own output may scroll its top line up by a row or two.
    std::string screen = pane.screenAndHistory();
    EXPECT_NE(screen.find("EXITED:0"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Thanks for using this VixoStyle Border Works Product!"),
              std::string::npos)
        << screen;
    auto written = [&] {
      std::error_code error;
      return fs::file_size(folder / "after.stty", error) > 0 && !error;
    };
    for (int attempt = 0; attempt < 100 && !written(); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  EXPECT_EQ(readFile(folder / "before.stty"), readFile(folder / "after.stty"))
      << "the terminal modes were not restored";
  const std::string run(77, '\xC4');
  const std::string expected =
      "1\r\n\"\xDA" + run + "\xBF\"\r\n\"\xB3\"\r\n\"\xB3\"\r\n\"\xC0" + run + "\xD9\"\r\n\"\"\r\n";
  EXPECT_EQ(readFile(folder / "SQUARE.STY"), expected);
}
