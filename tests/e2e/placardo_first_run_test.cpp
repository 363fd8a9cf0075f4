// placardo's first run on a real terminal: the settings files it creates
// before the first key, the main menu, and Quit handing the terminal back.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/tmux_session.h"

namespace {

using e2e::ReadBytes;
using e2e::TmuxSession;

TEST(PlacardoOnTerminal, FirstRunCreatesTheSettingsAndQuitRestoresTheTerminal) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const e2e::fs::path program = e2e::BuiltProgram("placardo");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;
  e2e::WorkFolder folder("placardo-first-run");
  const e2e::fs::path& at = folder.path();

  TmuxSession pane;
  ASSERT_TRUE(pane.start(e2e::ShellQuoted(program.string()), {.folder = at}));
  ASSERT_TRUE(pane.waitForText("Placardo! v2.2"));

  // The five settings files exist before the first key.
  std::string styles;
  for (int i = 0; i < 20; ++i) styles += "\"<NULL>\"\r\n";
  EXPECT_EQ(ReadBytes(at / "PLSTYLE.CFG"), styles);
  EXPECT_EQ(ReadBytes(at / "PLEDITOR.CFG"), "VIXOEDIT.EXE /E\r\n");
  EXPECT_EQ(ReadBytes(at / "PLACARDO.CFN"), "Hot Off The Keyboard!\r\n> Placardo <\r\n");
  // Number lines: the second number starts at column 15.
  auto numbers = [](const std::string& fg, const std::string& bg) {
    return " " + fg + std::string(12, ' ') + bg + " \r\n";
  };
  const std::string colours = "\x1b[1;37;44m\r\n\x1b[1;33;41m\r\n\x1b[1;33;40m\r\n\x1b[1;33;45m\r\n\x1b[1;37;42m\r\n" +
                              numbers("15", "1") + numbers("14", "4") + numbers("14", "0") + numbers("14", "5") +
                              numbers("15", "2");
  EXPECT_EQ(ReadBytes(at / "PLCOLOR.SET"), colours);
  const std::string bbs = ReadBytes(at / "PLACARDO.CFG");
  const std::string paths = "\\WC30\\BULL\\BULL#.BBS\r\n\\WC30\\BULL\\BULL#.MON\r\n\\WC30\\BULL\\BULL#.TXT\r\n";
  ASSERT_GE(bbs.size(), paths.size());
  EXPECT_EQ(bbs.substr(bbs.size() - paths.size()), paths);

  pane.keys("Space");
  ASSERT_TRUE(pane.waitForText("Configure Menu, DOS Shell, Directory options."));
  EXPECT_NE(pane.screenText().find("F1 = Help"), std::string::npos) << pane.screenText();
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitForText("Quit? (Y/N/Esc)"));
  pane.keys("n");
  ASSERT_TRUE(pane.waitUntilGone("Quit? (Y/N/Esc)"));
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitForText("Quit? (Y/N/Esc)"));
  pane.keys("y");
  ASSERT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
  ASSERT_TRUE(pane.waitForText("EXITED:0"));
  // placardo clears the screen on its way out.
  EXPECT_EQ(pane.screenText().find("Placardo"), std::string::npos) << pane.screenText();
  EXPECT_FALSE(pane.terminalModesBefore().empty());
  EXPECT_EQ(pane.terminalModesAfter(), pane.terminalModesBefore()) << "the terminal modes were not restored";
}

}  // namespace
