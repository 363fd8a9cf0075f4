#include "shell/error_trap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/keys/keycode.h"
#include "platform/files/commit_journal.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell/main_screen.h"
#include "shell/placardo_app.h"
#include "shell_fixture.h"
#include "support/screen_file.h"
#include "toolkit/cells.h"
#include "toolkit/windows.h"

namespace {

using ErrorTrap = ShellTest;

TEST_F(ErrorTrap, MessagesByNumber) {
  const std::vector<std::pair<int, std::string>> cases = {{7, "OUT OF MEMORY!!!"},
                                                          {24, "DEVICE TIME OUT"},
                                                          {25, "DEVICE FAULT!"},
                                                          {27, "OUT OF PAPER!"},
                                                          {53, "FILE NOT FOUND!"},
                                                          {57, "DEVICE I/O ERROR!"},
                                                          {58, "FILE EXISTS!"},
                                                          {61, "DISK FULL!"},
                                                          {67, "TOO MANY FILES!"},
                                                          {68, "DEVICE NOT AVAILABLE!"},
                                                          {70, "DISK WRITE PROTECTED!"},
                                                          {71, "DISK NOT READY!"},
                                                          {72, "MEDIA ERROR!"},
                                                          {75, "PATH / FILE ACCESS ERROR!"},
                                                          {76, "PATH NOT FOUND!"},
                                                          {62, " 62"},
                                                          {5, " 5"},
                                                          {0, " 0"}};
  for (const auto& [number, message] : cases) EXPECT_EQ(ErrorMessage(number), message) << number;
}

TEST_F(ErrorTrap, WindowsForSixtyOneSixtyTwoAndFiftyThreeInARow) {
  const std::vector<std::pair<int, std::string>> shown = {
      {61, "DISK FULL!"}, {62, " 62"}, {53, "FILE NOT FOUND!"}};
  for (const auto& [number, message] : shown) {
    Harness h;
    EXPECT_THROW(showErrorWindow(number), ScriptExhausted);
    EXPECT_EQ(h.windowsWhenKeysRanOut(), 1);
    const std::string row13 = h.bytes(13, 21, 38);
    const std::string visible = message.substr(message.find_first_not_of(' '));
    const std::size_t at = row13.find(visible);
    EXPECT_NE(at, std::string::npos) << number;
    // Nothing of an earlier message is left beside it.
    EXPECT_EQ(row13.find_first_not_of(' '), at) << number;
    EXPECT_EQ(row13.find_last_not_of(' '), at + visible.size() - 1) << number;
    EXPECT_TRUE(h.bytes(11, 1, 80).find("ERROR  --  ERROR  --  ERROR") != std::string::npos);
    EXPECT_TRUE(h.bytes(15, 1, 80).find("Press ESCAPE to recover...") != std::string::npos);
    EXPECT_EQ(h.attr(13, 30), AttributeFor(15, 4));
    EXPECT_EQ(h.character(10, 20), 218);
    EmptyWindowStack();
  }
}

TEST_F(ErrorTrap, TheRecoveryWindowShowsUtf8NamesInCodePage437) {
  const std::string summer = "\xC3\x89T\xC3\x89";  // "ETE" with two E acute, 0x90 in code page 437
  const struct {
    std::vector<std::string> files;
    std::string shown;  // row 4, code page 437
  } cases[] = {
      {{"/srv/bbs/OUT/" + summer + ".ANS"}, "\x90T\x90.ANS"},
      // 40 characters (46 bytes of UTF-8): cut at the left by characters.
      {{"/srv/bbs/OUT/" + summer + "-NEWS.ANS", "/srv/bbs/OUT/" + summer + "-NEWS.MON",
        "/srv/bbs/OUT/" + summer + "-NEWS.TXT"},
       "...S.ANS, \x90T\x90-NEWS.MON, \x90T\x90-NEWS.TXT"},
  };
  for (const auto& c : cases) {
    Harness h;
    EXPECT_THROW(showRecoveryWindow({CommitWay::Back, c.files}), ScriptExhausted);
    const std::string row14 = h.bytes(14, 21, 38);
    const std::size_t at = row14.find_first_not_of(' ');
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(row14.substr(at, row14.find_last_not_of(' ') + 1 - at), c.shown);
    EXPECT_NE(h.bytes(13, 21, 38).find("INTERRUPTED WRITING UNDONE"), std::string::npos);
    EmptyWindowStack();
  }
}

TEST_F(ErrorTrap, OnlyEscClosesTheWindow) {
  keys({"x", "x", keys::Enter, keys::F(3), keys::Esc});
  showErrorWindow(61);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(harness.keysLeft(), 0u);
}

// Keys that lead from the bar to the external-style list.
void OpenStyleList(Harness& harness) {
  harness.keys({keys::Enter, keys::Enter, keys::Down, keys::Down, keys::Enter});
}

TEST_F(ErrorTrap, FailureInAScreenShowsTheWindowAndRestarts) {
  dir.write("PLSTYLE.CFG", "\"ONE\"\r\n\"TWO\"\r\n");  // cut short
  type("xx");
  keys({keys::Right});  // leave item 1 to see the restart put it back
  keys({keys::Left});
  OpenStyleList(harness);
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  EXPECT_NE(harness.bytes(13, 21, 38).find(" 62"), std::string::npos);
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 1);

  Harness h;
  h.type("xx");
  OpenStyleList(h);
  h.keys({keys::Esc, "x", "x", keys::Right});
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  EXPECT_EQ(h.windowsWhenKeysRanOut(), 2);        // colour panel and item box
  EXPECT_EQ(h.attr(1, 16), AttributeFor(15, 5));  // item 2 after item 1
  EXPECT_EQ(h.soundNames(), std::vector<std::string>{"chirp"});
}

TEST_F(ErrorTrap, AShortSettingsFileIsNamedUnderTheMessage) {
  dir.write("PLSTYLE.CFG", "\"ONE\"\r\n\"TWO\"\r\n");  // cut short
  type("xx");
  OpenStyleList(harness);
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  // The window with its shadow to the left and below, over the cyan screen.
  EXPECT_TRUE(
      ScreenMatchesFile("placardo_short_settings_error", {.top = 10, .left = 18, .rows = 8, .columns = 42}));
}

TEST_F(ErrorTrap, RestartShowsTheTitleWindowsWithSettingsInMemory) {
  dir.write("PLSTYLE.CFG", "\"ONE\"\r\n");
  type("xx");
  OpenStyleList(harness);
  keys({keys::Esc});
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_title_windows"));
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2);
}

TEST_F(ErrorTrap, RecoveryClosesEveryFile) {
  dir.write("PLSTYLE.CFG", "\"ONE\"\r\n\"TWO\"\r\n");
  const int before = OpenDescriptorCount();
  type("xx");
  OpenStyleList(harness);
  keys({keys::Esc, "x", "x"});
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(ErrorTrap, AThousandFailuresLeaveStackAndFilesWhereTheyWere) {
  dir.write("PLSTYLE.CFG", "\"ONE\"\r\n\"TWO\"\r\n");
  const int before = OpenDescriptorCount();
  type("xx");
  for (int i = 0; i < 1000; ++i) {
    OpenStyleList(harness);
    keys({keys::Esc, "x", "x"});
  }
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2);
  EXPECT_EQ(OpenDescriptorCount(), before);
  EXPECT_EQ(harness.attr(1, 2), AttributeFor(15, 5));
}

// The settings files are read at start-up, so a file is changed behind the
// program's back by the one outside program it runs: the editor of the
// Bulletin command, here a shell script.
void ChangeFilesThroughTheEditor(const TempDir& dir, Harness& harness, const std::string& script) {
  unsetenv("COMSPEC");
  setenv("SHELL", "/bin/sh", 1);
  dir.write("meddle.sh", script);
  dir.write("PLEDITOR.CFG", "sh meddle.sh\r\n");
  harness.keys({keys::Left, keys::Left, keys::Left, keys::Enter});  // Bulletin
  harness.type("news.txt");
  harness.keys({keys::Enter, keys::Enter});  // the path; "N" to generating now
}

TEST_F(ErrorTrap, MissingSettingsFileAtARereadRestartsWithoutAMessage) {
  const std::string saved = dir.read("PLACARDO.CFG");
  type("xx");
  ChangeFilesThroughTheEditor(dir, harness, "rm PLACARDO.CFG\n");
  keys({keys::Right, keys::Right, keys::Right});  // back to Config
  keys({keys::Enter, keys::Enter, keys::Enter});  // Configure Placardo, Main Configuration
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_title_windows"));  // the title windows of the restart
  EXPECT_FALSE(rowHas(11, "ERROR"));
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2);
  EXPECT_EQ(dir.read("PLACARDO.CFG"), saved);  // the defaults again
}

TEST_F(ErrorTrap, FailureWhileWritingKeepsTheColourInMemory) {
  // A directory where PLCOLOR.SET should be written cannot be replaced.
  type("xx");
  ChangeFilesThroughTheEditor(dir, harness, "rm PLCOLOR.SET; mkdir PLCOLOR.SET\n");
  keys({keys::Left, keys::Left, keys::Enter});                                       // Colors
  keys({keys::Enter, keys::Up, keys::Up, keys::Enter});                              // BBS Name, WHITE
  keys({keys::Down, keys::Enter, keys::Down, keys::Down, keys::Down, keys::Enter});  // Bold, RED
  keys({keys::Esc});  // the error window; then the restart's title windows wait
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_title_windows"));
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2);
  EXPECT_EQ(TheSettings().nameColour.sequence, "\x1b[0;1;37;41m");
  EXPECT_EQ(TheSettings().nameColour.background, 4);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "PLCOLOR.SET"));
}

TEST_F(ErrorTrap, FailureWhileWritingShowsTheErrorWindowOverTheScreenItLeft) {
  type("xx");
  ChangeFilesThroughTheEditor(dir, harness, "rm PLCOLOR.SET; mkdir PLCOLOR.SET\n");
  keys({keys::Left, keys::Left, keys::Enter, keys::Esc});  // Colors, Esc: the file is written
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  // Under the error window the colour screen's own panel (the arrow corner,
  // 12 on 0) still stands, as it stood when the write failed; the windows of
  // the failed screen have left the stack.
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 1);
  EXPECT_TRUE(ScreenMatchesFile("placardo_error_over_colour_screen"));
}

TEST_F(ErrorTrap, StartUpFailureShowsTheWindowThenTheTitle) {
  dir.write("PLACARDO.CFN", "only the banner\r\n");
  TheSettings() = Settings{};
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  EXPECT_NE(harness.bytes(13, 21, 38).find(" 62"), std::string::npos);

  Harness h;
  TheSettings() = Settings{};
  h.keys({keys::Esc});
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  EXPECT_TRUE(h.bytes(12, 1, 80).find("Placardo! v2.2") != std::string::npos);
}

TEST_F(ErrorTrap, FirstRunInAnEmptyDirectoryCreatesTheFiveFiles) {
  TempDir empty;
  TheSettings() = Settings{};
  EXPECT_THROW(runPlacardo(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_title_windows"));  // no error window first
  EXPECT_EQ(empty.read("PLSTYLE.CFG"), DefaultStyleList());
  EXPECT_EQ(empty.read("PLEDITOR.CFG"), "VIXOEDIT.EXE /E\r\n");
  EXPECT_EQ(empty.read("PLACARDO.CFN"), "Hot Off The Keyboard!\r\n> Placardo <\r\n");
  EXPECT_EQ(empty.read("PLCOLOR.SET"), DefaultColourFile());
  const std::string bbs = empty.read("PLACARDO.CFG");
  const std::string paths =
      "\\WC30\\BULL\\BULL#.BBS\r\n\\WC30\\BULL\\BULL#.MON\r\n\\WC30\\BULL\\BULL#.TXT\r\n";
  ASSERT_GE(bbs.size(), paths.size());
  EXPECT_EQ(bbs.substr(bbs.size() - paths.size()), paths);
}

}  // namespace
