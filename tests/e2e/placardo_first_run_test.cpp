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
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// placardo on an 80 x 25 pane of a tmux server of its own.
class PlacardoPane {
 public:
  PlacardoPane(const fs::path& folder, const std::string& command) : server_("placardo-e2e-" + runTag()) {
    run("new-session -d -x 80 -y 25 -s main -c " + shellQuoted(folder.string()) + " " + shellQuoted(command));
  }
  ~PlacardoPane() { run("kill-server"); }
  PlacardoPane(const PlacardoPane&) = delete;
  PlacardoPane& operator=(const PlacardoPane&) = delete;

  std::string screen() const { return commandOutput(line("capture-pane -p -t main")); }

  // Waits until the pane shows the text; false after a generous limit, so a
  // broken program fails the test instead of hanging it.
  bool waitFor(const std::string& text) const {
    for (int attempt = 0; attempt < 300; ++attempt) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // Waits until the text has left the pane.
  bool waitUntilGone(const std::string& text) const {
    for (int attempt = 0; attempt < 300; ++attempt) {
      if (screen().find(text) == std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  void keys(const std::string& names) const { run("send-keys -t main " + names); }

 private:
  std::string line(const std::string& arguments) const {
    return "tmux -L " + server_ + " " + arguments + " 2>/dev/null";
  }
  void run(const std::string& arguments) const {
    // kill-server after the session ended on its own fails harmlessly.
    [[maybe_unused]] const int status = std::system(line(arguments).c_str());
  }

  std::string server_;
};

}  // namespace

TEST(PlacardoOnTerminal, FirstRunCreatesTheSettingsAndQuitRestoresTheTerminal) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const char* binaries = std::getenv("BBS_BINARY_DIR");
  ASSERT_NE(binaries, nullptr) << "BBS_BINARY_DIR names the build folder";
  const fs::path program = fs::path(binaries) / "placardo";
  ASSERT_TRUE(fs::exists(program)) << program;

  const fs::path folder = fs::temp_directory_path() / ("placardo-e2e-" + runTag());
  fs::remove_all(folder);
  fs::create_directories(folder);

  const std::string command = "stty -g > before.stty; " + shellQuoted(program.string()) +
                              "; echo \"EXITED:$?\"; stty -g > after.stty; sleep 60";
  {
    PlacardoPane pane(folder, command);
    ASSERT_TRUE(pane.waitFor("Placardo! v2.2")) << pane.screen();

    // The five settings files exist before the first key.
    std::string styles;
    for (int i = 0; i < 20; ++i) styles += "\"<NULL>\"\r\n";
    EXPECT_EQ(readFile(folder / "PLSTYLE.CFG"), styles);
    EXPECT_EQ(readFile(folder / "PLEDITOR.CFG"), "VIXOEDIT.EXE /E\r\n");
    EXPECT_EQ(readFile(folder / "PLACARDO.CFN"), "Hot Off The Keyboard!\r\n> Placardo <\r\n");
    // Number lines: the second number starts at column 15.
    auto numbers = [](const std::string& fg, const std::string& bg) {
      return " " + fg + std::string(12, ' ') + bg + " \r\n";
    };
    const std::string colours =
        "\x1b[1;37;44m\r\n\x1b[1;33;41m\r\n\x1b[1;33;40m\r\n\x1b[1;33;45m\r\n\x1b[1;37;42m\r\n" +
        numbers("15", "1") + numbers("14", "4") + numbers("14", "0") + numbers("14", "5") +
        numbers("15", "2");
    EXPECT_EQ(readFile(folder / "PLCOLOR.SET"), colours);
    const std::string bbs = readFile(folder / "PLACARDO.CFG");
    const std::string paths =
        "\\WC30\\BULL\\BULL#.BBS\r\n\\WC30\\BULL\\BULL#.MON\r\n\\WC30\\BULL\\BULL#.TXT\r\n";
    ASSERT_GE(bbs.size(), paths.size());
    EXPECT_EQ(bbs.substr(bbs.size() - paths.size()), paths);

    pane.keys("Space");
    ASSERT_TRUE(pane.waitFor("Configure Menu, DOS Shell, Directory options.")) << pane.screen();
    EXPECT_NE(pane.screen().find("F1 = Help"), std::string::npos);
    pane.keys("Escape");
    ASSERT_TRUE(pane.waitFor("Quit? (Y/N/Esc)")) << pane.screen();
    pane.keys("n");
    ASSERT_TRUE(pane.waitUntilGone("Quit? (Y/N/Esc)")) << pane.screen();
    pane.keys("Escape");
    ASSERT_TRUE(pane.waitFor("Quit? (Y/N/Esc)")) << pane.screen();
    pane.keys("y");
    ASSERT_TRUE(pane.waitFor("EXITED:0")) << pane.screen();
    EXPECT_EQ(pane.screen().find("Placardo"), std::string::npos) << pane.screen();
    for (int attempt = 0; attempt < 100 && readFile(folder / "after.stty").empty(); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  EXPECT_FALSE(readFile(folder / "before.stty").empty());
  EXPECT_EQ(readFile(folder / "after.stty"), readFile(folder / "before.stty"));
  fs::remove_all(folder);
}
