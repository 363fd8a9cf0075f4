#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/process/failure.h"
#include "platform/keys/keycode.h"
#include "platform/terminal/runtime.h"
#include "settings/settings.h"
#include "shell/configure_screens.h"
#include "shell/main_screen.h"
#include "shell/text_screens.h"
#include "shell_fixture.h"
#include "support/screen_file.h"
#include "toolkit/cells.h"
#include "toolkit/windows.h"

namespace {

// The command interpreter is a script that notes it ran and ends at once.
class CommandShell : public ShellTest {
 protected:
  CommandShell() {
    dir.write("interpreter.sh", "#!/bin/sh\necho ran >> ran.txt\n");
    std::filesystem::permissions(dir.path() / "interpreter.sh", std::filesystem::perms::owner_all);
    setenv("COMSPEC", (dir.path() / "interpreter.sh").c_str(), 1);
  }
  ~CommandShell() override { unsetenv("COMSPEC"); }
};

TEST_F(CommandShell, NoticeWindowWithTheEnterSymbol) {
  EXPECT_THROW(commandShell(), ScriptExhausted);
  EXPECT_EQ(harness.attr(13, 32), AttributeFor(9, 1));
  EXPECT_EQ(harness.attr(11, 30), AttributeFor(7, 1));
  EXPECT_TRUE(ScreenMatchesFile("placardo_dos_shell_notice"));
}

TEST_F(CommandShell, OnlyEnterStartsTheInterpreter) {
  keys({"x", keys::Esc, keys::F(2), keys::Enter});
  commandShell();
  EXPECT_EQ(dir.read("ran.txt"), "ran\n");
  EXPECT_EQ(harness.backend().suspends(), 1);
  EXPECT_EQ(harness.backend().resumes(), 1);
  EXPECT_EQ(OpenWindowCount(), 0);
  // The main screen is drawn again, without the start-up tone.
  EXPECT_TRUE(ScreenMatchesFile("placardo_main_screen_after_shell"));
  EXPECT_EQ(harness.attr(10, 40), AttributeFor(15, 3));
  EXPECT_TRUE(harness.soundNames().empty());
  EXPECT_FALSE(TheScreen().cursorVisible());
}

TEST_F(CommandShell, BlackScreenWithTheWayBackWhileTheInterpreterRuns) {
  // An interpreter that cannot start leaves the screen as it stood for it.
  setenv("COMSPEC", (dir.path() / "no-such-interpreter").c_str(), 1);
  keys({keys::Enter});
  try {
    commandShell();
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 53);
  }
  EXPECT_EQ(OpenWindowCount(), 0);
  // The title bar in 14 on 1 with its bracketed title from column 34.
  EXPECT_EQ(harness.character(1, 1), 201);
  EXPECT_EQ(harness.character(3, 80), 188);
  EXPECT_EQ(harness.attr(1, 1), AttributeFor(14, 1));
  // The bar's title and, inside it, the way back, an odd text revealed with
  // a blank added.
  EXPECT_TRUE(ScreenMatchesFile("placardo_shell_title_bar", {.top = 1, .left = 1, .rows = 3, .columns = 80}));
  EXPECT_EQ(harness.attr(2, 20), AttributeFor(14, 1));
  // Below the bar the screen is black, the whole-screen frame included.
  for (int row = 4; row <= 25; ++row) {
    EXPECT_EQ(harness.attr(row, 1), AttributeFor(0, 0)) << row;
    EXPECT_EQ(harness.attr(row, 40), AttributeFor(0, 0)) << row;
  }
  EXPECT_EQ(harness.bytes(13, 20, 40), std::string(40, ' '));  // the notice is gone
  EXPECT_TRUE(TheScreen().cursorVisible());
  EXPECT_EQ(TheScreen().cursorRow(), 5);
  EXPECT_EQ(TheScreen().cursorColumn(), 1);
}

TEST_F(CommandShell, EscDoesNotStartIt) {
  keys({keys::Esc, "y"});
  EXPECT_THROW(commandShell(), ScriptExhausted);
  EXPECT_FALSE(dir.exists("ran.txt"));
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 1);
}

TEST_F(CommandShell, FromTheConfigureMenu) {
  keys({keys::Down, keys::Enter, keys::Enter});
  configureMenu();
  EXPECT_EQ(dir.read("ran.txt"), "ran\n");
}

TEST_F(CommandShell, GenerateRightAfterTheEditor) {
  // The bulletin command's "Y" starts the Generate command, which first asks
  // for the text file.
  TheSettings().editorCommand = "true";
  type("news.txt");
  keys({keys::Enter});
  type("y");
  keys({keys::Enter});
  EXPECT_THROW(bulletinCommand(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_text_chooser_after_editor"));
}

}  // namespace
