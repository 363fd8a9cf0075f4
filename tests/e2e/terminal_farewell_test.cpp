// borduro ends without clearing the screen: its farewell line on the top row
// stays in view and what the shell writes next follows on the row below,
// whether or not the terminal has an alternate screen.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "compat_pane.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(TerminalFarewell, StaysOnTheTopRowWithThePromptBelow) {
  if (!compat::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = compat::Program("borduro");
  ASSERT_TRUE(compat::fs::exists(program)) << "BBS_BINARY_DIR names the build folder";
  // xterm-256color has an alternate screen, linux and vt100 have none.
  for (const char* environment :
       {"LC_ALL=C.UTF-8 TERM=xterm-256color", "LC_ALL=C.UTF-8 TERM=linux", "LC_ALL=C TERM=vt100"}) {
    compat::Folder folder("farewell");
    compat::Pane pane(folder.path(), environment, compat::Quoted(program));
    ASSERT_TRUE(pane.waitFor("Borduro! v1.0")) << environment << "\n" << pane.screen();
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("Exit")) << environment << "\n" << pane.screen();
    pane.keys("Up");
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitFor("EXITED:0")) << environment << "\n" << pane.screen();
    const std::vector<std::string> rows = Lines(pane.screen());
    ASSERT_GE(rows.size(), 2u) << environment;
    EXPECT_NE(rows[0].find("Thanks for using this"), std::string::npos) << environment << "\n" << pane.screen();
    EXPECT_EQ(rows[1], "EXITED:0") << environment << "\n" << pane.screen();
  }
}

}  // namespace
