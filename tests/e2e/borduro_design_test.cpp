#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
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

  // Waits until the pane shows text (or, with shown false, no longer shows
  // it); false after a generous limit, so that a broken program fails the
  // test instead of hanging it.
  bool waitFor(const std::string& text, bool shown = true) const {
    for (int attempt = 0; attempt < 300; ++attempt) {
      if ((screen().find(text) != std::string::npos) == shown) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool waitGone(const std::string& text) const { return waitFor(text, false); }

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

// A three-frame style designed with the keys a person presses: the F2 chart
// over a half-typed field, colours picked from the menus (one through Esc in
// the black shades and one through Esc in the background menu), "End", "Save
// It" and "Exit". The file and the terminal modes are checked afterwards.
TEST(BorduroOnTerminal, DesignsAThreeFrameStyleSavesItAndRestoresTheTerminal) {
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
    auto numbers = [&](std::initializer_list<const char*> entries) {
      for (const char* number : entries) {
        pane.text(number);
        pane.keys("Enter");
      }
    };
    ASSERT_TRUE(pane.waitFor("Borduro! v1.0")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Create Style")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("5 Frames")) << pane.screen();
    pane.keys("Down Down Enter");
    ASSERT_TRUE(pane.waitFor("3. This style will contain 3 frames!!")) << pane.screen();
    pane.text("tri");
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("FRAME Definition - OUTER Frame")) << pane.screen();

    // The chart over a half-typed field; the field goes on where it was.
    pane.text("20");
    pane.keys("F2");
    ASSERT_TRUE(pane.waitFor("VixoStyle Character")) << pane.screen();
    pane.keys("Escape");
    ASSERT_TRUE(pane.waitGone("VixoStyle Character")) << pane.screen();
    pane.text("1");
    pane.keys("Enter");
    numbers({"187", "205", "205", "186", "186", "200", "188"});
    ASSERT_TRUE(pane.waitFor("Make Changes? (Y/N):")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("FRAME Definition - 2nd Frame")) << pane.screen();
    numbers({"218", "191", "196", "196", "179", "179", "192", "217"});
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("FRAME Definition - INNER Frame")) << pane.screen();
    numbers({"254", "254", "223", "220", "221", "222", "254", "254"});
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Style Display Blackboard - 3 Frames")) << pane.screen();

    // Frame 1's top-left corner: WHITE, "WHITE - Bold", BLUE.
    ASSERT_TRUE(pane.waitFor("Frame 1/3")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("FG Colors")) << pane.screen();
    pane.keys("Down Down Down Down Down Down Enter");
    ASSERT_TRUE(pane.waitFor("WHITE - Bold")) << pane.screen();
    pane.keys("Down Enter");
    ASSERT_TRUE(pane.waitFor("BG Colors")) << pane.screen();
    pane.keys("Enter");
    // The text: YELLOW, "YELLOW - Bold", Esc in the background menu (black).
    ASSERT_TRUE(pane.waitFor("Frame 1/3")) << pane.screen();
    pane.keys("Up Up Up Enter");
    ASSERT_TRUE(pane.waitFor("FG Colors")) << pane.screen();
    pane.keys("Down Down Down Down Down Enter");
    ASSERT_TRUE(pane.waitFor("YELLOW - Bold")) << pane.screen();
    pane.keys("Down Down Enter");
    ASSERT_TRUE(pane.waitFor("BG Colors")) << pane.screen();
    pane.keys("Escape");
    // Frame 3's top line: BLACK, Esc in its shades (black), GREEN.
    ASSERT_TRUE(pane.waitFor("Frame 1/3")) << pane.screen();
    pane.keys("Up Enter");
    ASSERT_TRUE(pane.waitFor("Frame 3/3")) << pane.screen();
    pane.keys("Down Down Enter");
    ASSERT_TRUE(pane.waitFor("FG Colors")) << pane.screen();
    pane.keys("Up Enter");
    ASSERT_TRUE(pane.waitFor("GREY  - Normal")) << pane.screen();
    pane.keys("Escape");
    ASSERT_TRUE(pane.waitFor("BG Colors")) << pane.screen();
    pane.keys("Down Enter");
    ASSERT_TRUE(pane.waitFor("Frame 3/3")) << pane.screen();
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
  const std::string white = "\x1b[0;1;37;44m";
  const std::string yellow = "\x1b[0;1;33;40m";
  const std::string black = "\x1b[0;1;30;42m";
  auto quoted = [](const std::string& field) { return "\"" + field + "\"\r\n"; };
  auto run = [](int frame, char c) {
    return std::string(static_cast<std::size_t>(79 - 2 * frame), c);
  };
  const std::string expected =
      "3\r\n" + quoted(white + "\xC9" + run(1, '\xCD') + "\xBB") + quoted("\xBA") + quoted("\xBA") +
      quoted("\xC8" + run(1, '\xCD') + "\xBC") + quoted(yellow) +
      quoted("\xDA" + run(2, '\xC4') + "\xBF") + quoted("\xB3") + quoted("\xB3") +
      quoted("\xC0" + run(2, '\xC4') + "\xD9") + quoted("\xFE" + black + run(3, '\xDF') + "\xFE") +
      quoted("\xDD") + quoted("\xDE") + quoted("\xFE" + run(3, '\xDC') + "\xFE");
  EXPECT_EQ(readFile(folder / "TRI.STY"), expected);
}
