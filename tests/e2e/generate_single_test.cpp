// A newcomer's first display, end to end on a real terminal: placardo in a
// tmux pane, from the title windows through the Generate command to a
// finished Single-style display, checked byte for byte.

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
#include <vector>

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

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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

// The lines of a settings file without their CR LF.
std::vector<std::string> plainLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

// placardo on an 80 x 25 pane of a tmux server of its own.
class TmuxPane {
 public:
  TmuxPane(const fs::path& folder, const std::string& command) : server_("placardo-gen-e2e-" + runTag()) {
    tmux("new-session -d -x 80 -y 25 -s main -c " + shellQuoted(folder.string()) + " " + shellQuoted(command));
  }
  ~TmuxPane() { tmux("kill-server"); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  std::string screen() const { return commandOutput(tmuxLine("capture-pane -p -t main")); }

  // False after a generous limit, so that a broken program fails the test
  // instead of hanging it.
  bool waitFor(const std::string& text) const {
    for (int attempt = 0; attempt < 300; ++attempt) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  void keys(const std::string& names) const { tmux("send-keys -t main " + names); }
  void text(const std::string& literal) const { tmux("send-keys -t main -l " + shellQuoted(literal)); }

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

std::string repeat(int code, int count) { return std::string(static_cast<std::size_t>(count), static_cast<char>(code)); }

struct Display {
  std::string ansi, mono, text;
};

// The Single display with the Single title frame for the given BBS name and
// colour sequences (name, banner, bulletin, footer, frame), written out row
// by row.
Display singleDisplay(std::string name, const std::vector<std::string>& colour,
                      const std::vector<std::string>& lines) {
  const std::string R = "\x1b[0;30;40m";
  const std::string crlf = "\r\n";
  while (name.size() < 45) name = " " + name + " ";
  name.resize(45);
  const std::string titleTop = "\xDA" + repeat(196, 77) + "\xBF";
  const std::string titleMiddle = "\xB3" + std::string(16, ' ') + name + std::string(16, ' ') + "\xB3";
  const std::string titleBottom = "\xC0" + repeat(196, 77) + "\xD9";
  const std::string banner = std::string(24, ' ') + " \xAE\xAE- Hot Off The Keyboard! -\xAF\xAF " + std::string(24, ' ');
  const std::string footer = std::string(30, ' ') + " [ Call again soon ] " + std::string(28, ' ');
  Display d;
  d.mono = titleTop + crlf + titleMiddle + crlf + titleBottom + crlf + banner + crlf + titleTop + crlf;
  d.ansi = "\x1b[2J" + crlf;
  for (const std::string* title : {&titleTop, &titleMiddle, &titleBottom}) d.ansi += colour[0] + *title + R + crlf;
  d.ansi += colour[1] + banner + R + crlf + colour[4] + titleTop + R + crlf;
  d.text = std::string(79, '=') + crlf;
  for (std::string t : lines) {
    t.resize(75, ' ');
    d.mono += "\xB3 " + t + " \xB3" + crlf;
    d.ansi += R + colour[4] + "\xB3" + colour[2] + " " + t + " " + colour[4] + "\xB3" + R + crlf;
    d.text += "||" + t + "||" + crlf;
  }
  d.mono += titleBottom + crlf + footer + crlf;
  d.ansi += colour[4] + titleBottom + R + crlf + colour[3] + footer + "\x1b[0;37;40m" + crlf;
  d.text += std::string(79, '=') + crlf + std::string(79, '=') + crlf;
  return d;
}

}  // namespace

TEST(GenerateOnTerminal, ANewcomerFramesABulletinInTheSingleStyle) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const char* binaries = std::getenv("BBS_BINARY_DIR");
  ASSERT_NE(binaries, nullptr) << "BBS_BINARY_DIR names the build folder";
  const fs::path program = fs::path(binaries) / "placardo";
  ASSERT_TRUE(fs::exists(program)) << program;

  const fs::path folder = fs::temp_directory_path() / ("placardo-gen-e2e-" + runTag());
  fs::remove_all(folder);
  fs::create_directories(folder / "TEXTS");
  fs::create_directories(folder / "OUT");
  const std::vector<std::string> lines = {"Welcome to the Night Owl!", "The file area is open again.",
                                          std::string(80, 'x')};
  writeFile(folder / "TEXTS" / "NEWS.TXT", lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n");

  const std::string command = shellQuoted(program.string()) + "; echo \"EXITED:$?\"; sleep 60";
  {
    TmuxPane pane(folder, command);
    ASSERT_TRUE(pane.waitFor("Placardo! v2.2")) << pane.screen();
    pane.keys("Space");
    ASSERT_TRUE(pane.waitFor("Configure Menu, DOS Shell")) << pane.screen();
    pane.keys("Right Right Right Right");
    ASSERT_TRUE(pane.waitFor("This will generate your display file.")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Path....:")) << pane.screen();
    pane.text("texts");
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("TEXTS\\")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("news.txt")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Internal Styles")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Display File Path")) << pane.screen();
    for (const char* path : {"out\\bull.ans", "out\\bull.mon", "out\\bull.txt"}) {
      pane.keys("C-End");
      pane.text(path);
      pane.keys("Enter");
    }
    ASSERT_TRUE(pane.waitFor("Change your existing Banner?")) << pane.screen();
    pane.text("y");
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Enter Your Banner")) << pane.screen();
    pane.text("Hot Off The Keyboard!");
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Change your existing Footer?")) << pane.screen();
    pane.text("y");
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Enter Your Footer")) << pane.screen();
    pane.text("Call again soon");
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Single      -75")) << pane.screen();
    pane.keys("Down Down Down Down Enter");
    ASSERT_TRUE(pane.waitFor("Overwrite Old Display")) << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("TITLE FRAME")) << pane.screen();
    pane.keys("Down Enter");
    ASSERT_TRUE(pane.waitFor("Current Color Settings")) << pane.screen();
    for (int attempt = 0; attempt < 100 && !fs::exists(folder / "OUT" / "BULL.TXT"); ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pane.keys("Escape");
    ASSERT_TRUE(pane.waitFor("Quit?")) << pane.screen();
    pane.text("Y");
    ASSERT_TRUE(pane.waitFor("EXITED:0")) << pane.screen();
  }

  // The defaults the first run wrote: BBS name and the five colours.
  const std::vector<std::string> bbs = plainLines(readFile(folder / "PLACARDO.CFG"));
  const std::vector<std::string> colours = plainLines(readFile(folder / "PLCOLOR.SET"));
  ASSERT_GE(bbs.size(), 1u);
  ASSERT_GE(colours.size(), 5u);
  const Display expected = singleDisplay(bbs[0], colours, lines);
  EXPECT_EQ(readFile(folder / "OUT" / "BULL.ANS"), expected.ansi);
  EXPECT_EQ(readFile(folder / "OUT" / "BULL.MON"), expected.mono);
  EXPECT_EQ(readFile(folder / "OUT" / "BULL.TXT"), expected.text);
  EXPECT_EQ(readFile(folder / "PLACARDO.CFN"), "Hot Off The Keyboard!\r\nCall again soon\r\n");
  fs::remove_all(folder);
}
