// A Linux sysop's first bulletin, end to end on a real terminal: the
// editor named in PLEDITOR.CFG by default does not exist here, so the
// Bulletin command starts the one in $EDITOR (a script that writes the news
// as a Linux editor would: UTF-8, a tab, a colour code) and says so; the
// generation that follows frames that text in the Single style.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/tmux_session.h"

namespace {

namespace fs = e2e::fs;
using e2e::ReadBytes;

// The row of a display file that holds `text`, without its CR LF.
std::string RowHolding(const std::string& file, const std::string& text) {
  const std::size_t at = file.find(text);
  if (at == std::string::npos) return std::string();
  const std::size_t start = file.rfind("\r\n", at);
  const std::size_t from = start == std::string::npos ? 0 : start + 2;
  return file.substr(from, file.find("\r\n", at) - from);
}

}  // namespace

TEST(EditorStandIn, EditorFromTheEnvironmentWritesTheNewsThatIsFramed) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path program = e2e::BuiltProgram("placardo");
  ASSERT_TRUE(fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;

  e2e::WorkFolder work("placardo-editor");
  const fs::path& folder = work.path();
  fs::create_directories(folder / "OUT");
  // The script's file argument is the bulletin path, as an editor gets it.
  e2e::WriteBytes(folder / "write-news.sh",
                  "printf 'Caf\\303\\251 \\tnews \\033[1;31mhot\\033[0m\\n' > \"$1\"\n");

  e2e::TmuxSession pane;
  ASSERT_TRUE(pane.start(e2e::ShellQuoted(program.string()),
                         {.folder = folder, .environment = {"VISUAL=", "EDITOR=sh write-news.sh"}}));
  ASSERT_TRUE(pane.walk({{.shows = "Placardo! v2.2"},
                         {.keys = "Space", .shows = "Configure Menu, DOS Shell"},
                         {.keys = "Right Right Right", .shows = "enter your bulletin info"},
                         {.keys = "Enter", .shows = "Enter Path\\Filename to Edit/Create"},
                         {.typed = "news.txt", .keys = "Enter", .shows = "Generate Bulletin Now?"},
                         {.shows = "VIXOEDIT.EXE not found, started sh write-news.sh"},
                         {.typed = "y", .keys = "Enter", .shows = "Path....:"},
                         {.typed = ".", .keys = "Enter", .shows = "Filename:"},
                         {.typed = "news.txt", .keys = "Enter", .shows = "NEWS.TXT"},
                         {.keys = "Enter", .shows = "Internal Styles"},
                         {.keys = "Enter", .shows = "Display File Path"}}));
  for (const char* path : {"out\\bull.ans", "out\\bull.mon", "out\\bull.txt"}) {
    pane.keys("C-End");
    pane.text(path);
    pane.keys("Enter");
  }
  ASSERT_TRUE(pane.walk({{.shows = "Change your existing Banner?"},
                         {.keys = "Enter", .shows = "Change your existing Footer?"},
                         {.keys = "Enter", .shows = "Single      -75"},
                         {.keys = "Down Down Down Down Enter", .shows = "Overwrite Old Display"},
                         {.keys = "Enter", .shows = "TITLE FRAME"},
                         {.keys = "Down Enter", .shows = "Current Color Settings"}}));
  EXPECT_TRUE(e2e::Eventually([&] { return fs::exists(folder / "OUT" / "BULL.TXT"); }));
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitForText("Quit?"));
  pane.text("Y");
  ASSERT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();

  EXPECT_EQ(ReadBytes(folder / "PLEDITOR.CFG"), "VIXOEDIT.EXE /E\r\n");
  // é is 130 in code page 437; the tab reaches column 8; the colour code
  // takes no column and the bulletin colour follows it.
  const std::string visible = "Caf\x82    news hot";
  const std::string padding(75 - visible.size(), ' ');
  EXPECT_EQ(RowHolding(ReadBytes(folder / "OUT" / "BULL.MON"), visible),
            "\xB3 " + visible + padding + " \xB3");
  EXPECT_EQ(RowHolding(ReadBytes(folder / "OUT" / "BULL.TXT"), visible), "||" + visible + padding + "||");
  EXPECT_EQ(RowHolding(ReadBytes(folder / "OUT" / "BULL.ANS"), "Caf\x82"),
            "\x1b[0;30;40m\x1b[1;37;42m\xB3\x1b[1;33;40m Caf\x82    news "
            "\x1b[1;31mhot\x1b[0m\x1b[0;30;40m\x1b[1;33;40m" +
                padding + " \x1b[1;37;42m\xB3\x1b[0;30;40m");
}
