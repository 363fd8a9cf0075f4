// BBS_SOUND=off silences placardo: the chirp it plays at start-up rings the
// terminal's bell (BEL) unless the setting is off. The real program runs on
// a pseudo-terminal, whose bytes show every bell it rang.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>

#include "support/child_run.h"
#include "support/pseudo_terminal.h"
#include "support/tmux_session.h"

namespace {

TEST(SoundSetting, OffRingsNoBell) {
  const e2e::fs::path program = e2e::BuiltProgram("placardo");
  ASSERT_TRUE(e2e::fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;
  struct Case {
    const char* setting;
    long bells;  // the start-up chirp is one cue, one bell
  };
  for (const Case c : {Case{"BBS_SOUND=on", 1}, Case{"BBS_SOUND=off", 0}}) {
    SCOPED_TRACE(c.setting);
    e2e::WorkFolder folder("placardo-sound");
    PseudoTerminal terminal;
    const pid_t pid = terminal.startProgram({program.string()},
                                            {"TERM=xterm-256color", "LC_ALL=C.UTF-8", c.setting},
                                            folder.path().string());
    ASSERT_GT(pid, 0);
    // The chirp comes before the title windows: once they show, every bell
    // the start rang has come through.
    std::string shown;
    const bool titled = e2e::Eventually([&] {
      shown += terminal.takeOutput();
      return shown.find("Placardo! v2.2") != std::string::npos;
    });
    EXPECT_TRUE(titled) << shown;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\a'), c.bells);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitForChildEnd(pid, 5000).status, 128 + SIGTERM);
  }
}

}  // namespace
