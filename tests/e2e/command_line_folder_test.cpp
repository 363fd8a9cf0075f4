// The full-screen programs started with arguments on a real terminal:
// placardo keeping its settings in the folder --dir names, borduro opening
// an existing style there and saving it back unchanged.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/tmux_session.h"

namespace {

using e2e::ReadBytes;
using e2e::TmuxSession;

std::string repeated(const std::string& keys, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += (all.empty() ? "" : " ") + keys;
  return all;
}

}  // namespace

TEST(CommandLineOnTerminal, PlacardoKeepsItsSettingsInTheFolderDirNames) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const e2e::fs::path program = e2e::BuiltProgram("placardo");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;
  e2e::WorkFolder folder("placardo-dir");
  e2e::fs::create_directory(folder.path() / "BBS");

  TmuxSession pane;
  ASSERT_TRUE(pane.start(e2e::ShellQuoted(program.string()) + " --dir BBS", {.folder = folder.path()}));
  ASSERT_TRUE(pane.waitForText("Placardo! v2.2"));
  EXPECT_EQ(ReadBytes(folder.path() / "BBS" / "PLACARDO.CFN"), "Hot Off The Keyboard!\r\n> Placardo <\r\n");
  pane.keys("Space");
  ASSERT_TRUE(pane.waitForText("F1 = Help"));
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitForText("Quit? (Y/N/Esc)"));
  pane.keys("y");
  ASSERT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
  EXPECT_EQ(e2e::Entries(folder.path()), std::vector<std::string>{"BBS"});
  EXPECT_EQ(e2e::Entries(folder.path() / "BBS").size(), 5u);
}

TEST(CommandLineOnTerminal, BorduroOpensAStyleOnItsBlackboardAndSavesItBackUnchanged) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const e2e::fs::path program = e2e::BuiltProgram("borduro");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;
  const char* source = std::getenv("BBS_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string glow = ReadBytes(e2e::fs::path(source) / "demo" / "GLOW.STY");
  ASSERT_EQ(glow.substr(0, 3), "3\r\n");
  e2e::WorkFolder folder("borduro-open");
  e2e::fs::create_directory(folder.path() / "STYLES");
  e2e::WriteBytes(folder.path() / "STYLES" / "glow.sty", glow);

  TmuxSession pane;
  ASSERT_TRUE(
      pane.start(e2e::ShellQuoted(program.string()) + " --dir STYLES GLOW", {.folder = folder.path()}));
  ASSERT_TRUE(pane.waitForText("Borduro! v1.0"));
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitForText("[ Style Display Blackboard - 3 Frames ]"));
  ASSERT_TRUE(pane.waitForText("Frame 1/3"));
  // Frame 1's menu: eight elements, "Text Color", "Frame 2", "Frame 3".
  pane.keys(repeated("Down", 10) + " Enter");
  ASSERT_TRUE(pane.waitForText("Frame 3/3"));
  // Frame 3's menu: eight elements, "Frame 1", "Frame 2", "End".
  pane.keys(repeated("Down", 10) + " Enter");
  ASSERT_TRUE(pane.waitForText("Save It"));
  pane.keys("Down Enter");
  ASSERT_TRUE(pane.waitForText("[ Main Menu ]"));
  pane.keys("Down Down Enter");
  ASSERT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
  EXPECT_EQ(ReadBytes(folder.path() / "STYLES" / "glow.sty"), glow);
  EXPECT_EQ(e2e::Entries(folder.path() / "STYLES"), std::vector<std::string>{"glow.sty"});
}
