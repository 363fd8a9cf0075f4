// borduro ends without clearing the screen: its farewell line on the top row
// stays in view and what the shell writes next follows on the row below,
// whether or not the terminal has an alternate screen.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct FarewellTerminal {
  const char* term;
  const char* locale;
};

TEST(TerminalFarewell, StaysOnTheTopRowWithThePromptBelow) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const e2e::fs::path program = e2e::BuiltProgram("borduro");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;
  // xterm-256color has an alternate screen, linux and vt100 have none.
  for (const FarewellTerminal terminal :
       {FarewellTerminal{"xterm-256color", "C.UTF-8"}, FarewellTerminal{"linux", "C.UTF-8"},
        FarewellTerminal{"vt100", "C"}}) {
    SCOPED_TRACE(std::string("TERM=") + terminal.term + " LC_ALL=" + terminal.locale);
    e2e::WorkFolder folder("farewell");
    e2e::TmuxSession pane;
    ASSERT_TRUE(pane.start(e2e::ShellQuoted(program.string()),
                           {.folder = folder.path(), .term = terminal.term, .locale = terminal.locale}));
    ASSERT_TRUE(pane.waitForText("Borduro! v1.0"));
    pane.keys("Enter");
    ASSERT_TRUE(pane.waitForText("Exit"));
    pane.keys("Up");
    pane.keys("Enter");
    ASSERT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
    ASSERT_TRUE(pane.waitForText("EXITED:0"));
    const std::string screen = pane.screenText();
    const std::vector<std::string> rows = Lines(screen);
    ASSERT_GE(rows.size(), 2u) << screen;
    EXPECT_NE(rows[0].find("Thanks for using this"), std::string::npos) << screen;
    EXPECT_EQ(rows[1], "EXITED:0") << screen;
  }
}

}  // namespace
