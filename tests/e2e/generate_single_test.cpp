// A newcomer's first display, end to end on a real terminal: placardo in a
// tmux pane, from the title windows through the Generate command to a
// finished Single-style display, checked byte for byte.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace {

namespace fs = e2e::fs;
using e2e::ReadBytes;

// The lines of a settings file without their CR LF.
std::vector<std::string> plainLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

std::string repeat(int code, int count) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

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
  const std::string banner =
      std::string(24, ' ') + " \xAE\xAE- Hot Off The Keyboard! -\xAF\xAF " + std::string(24, ' ');
  const std::string footer = std::string(30, ' ') + " [ Call again soon ] " + std::string(28, ' ');
  Display d;
  d.mono = titleTop + crlf + titleMiddle + crlf + titleBottom + crlf + banner + crlf + titleTop + crlf;
  d.ansi = "\x1b[2J" + crlf;
  for (const std::string* title : {&titleTop, &titleMiddle, &titleBottom})
    d.ansi += colour[0] + *title + R + crlf;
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
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path program = e2e::BuiltProgram("placardo");
  ASSERT_TRUE(fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;

  e2e::WorkFolder work("placardo-generate");
  const fs::path& folder = work.path();
  fs::create_directories(folder / "TEXTS");
  fs::create_directories(folder / "OUT");
  const std::vector<std::string> lines = {"Welcome to the Night Owl!", "The file area is open again.",
                                          std::string(80, 'x')};
  e2e::WriteBytes(folder / "TEXTS" / "NEWS.TXT", lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n");

  e2e::TmuxSession pane;
  ASSERT_TRUE(pane.start(e2e::ShellQuoted(program.string()), {.folder = folder}));
  ASSERT_TRUE(
      pane.walk({{.shows = "Placardo! v2.2"},
                 {.keys = "Space", .shows = "Configure Menu, DOS Shell"},
                 {.keys = "Right Right Right Right", .shows = "This will generate your display file."},
                 {.keys = "Enter", .shows = "Path....:"},
                 {.typed = "texts", .keys = "Enter", .shows = "TEXTS\\"},
                 {.keys = "Enter", .shows = "news.txt"},
                 {.keys = "Enter", .shows = "Internal Styles"},
                 {.keys = "Enter", .shows = "Display File Path"}}));
  for (const char* path : {"out\\bull.ans", "out\\bull.mon", "out\\bull.txt"}) {
    pane.keys("C-End");
    pane.text(path);
    pane.keys("Enter");
  }
  ASSERT_TRUE(
      pane.walk({{.shows = "Change your existing Banner?"},
                 {.typed = "y", .keys = "Enter", .shows = "Enter Your Banner"},
                 {.typed = "Hot Off The Keyboard!", .keys = "Enter", .shows = "Change your existing Footer?"},
                 {.typed = "y", .keys = "Enter", .shows = "Enter Your Footer"},
                 {.typed = "Call again soon", .keys = "Enter", .shows = "Single      -75"},
                 {.keys = "Down Down Down Down Enter", .shows = "Overwrite Old Display"},
                 {.keys = "Enter", .shows = "TITLE FRAME"},
                 {.keys = "Down Enter", .shows = "Current Color Settings"}}));
  // The display is written as the colour settings show: the last file
  // appears before placardo is left.
  EXPECT_TRUE(e2e::Eventually([&] { return fs::exists(folder / "OUT" / "BULL.TXT"); }));
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitForText("Quit?"));
  pane.text("Y");
  ASSERT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
  ASSERT_TRUE(pane.waitForText("EXITED:0"));

  // The defaults the first run wrote: BBS name and the five colours.
  const std::vector<std::string> bbs = plainLines(ReadBytes(folder / "PLACARDO.CFG"));
  const std::vector<std::string> colours = plainLines(ReadBytes(folder / "PLCOLOR.SET"));
  ASSERT_GE(bbs.size(), 1u);
  ASSERT_GE(colours.size(), 5u);
  const Display expected = singleDisplay(bbs[0], colours, lines);
  EXPECT_EQ(ReadBytes(folder / "OUT" / "BULL.ANS"), expected.ansi);
  EXPECT_EQ(ReadBytes(folder / "OUT" / "BULL.MON"), expected.mono);
  EXPECT_EQ(ReadBytes(folder / "OUT" / "BULL.TXT"), expected.text);
  EXPECT_EQ(ReadBytes(folder / "PLACARDO.CFN"), "Hot Off The Keyboard!\r\nCall again soon\r\n");
}
