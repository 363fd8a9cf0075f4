// Starts where the programs cannot run, or cannot write: they say so in one
// line and leave nothing behind, or, for settings that cannot be written,
// show the error window and go on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include "compat_pane.h"

namespace {

using compat::Folder;
using compat::Pane;
using compat::Quoted;
namespace fs = compat::fs;

enum class Start { StdinNotATerminal, StdoutNotATerminal, UnknownTerminalType };

struct StartCase {
  const char* program;
  Start start;
  const char* name;
};

void PrintTo(const StartCase& start, std::ostream* out) { *out << start.program << " " << start.name; }

class RefusedStarts : public ::testing::TestWithParam<StartCase> {};

TEST_P(RefusedStarts, OneLineOnStandardErrorNonZeroExitNothingWritten) {
  const StartCase& start = GetParam();
  const std::string program = compat::Program(start.program);
  ASSERT_TRUE(fs::exists(program)) << "BBS_BINARY_DIR names the build folder";
  Folder work("refused");
  Folder results("results");
  // Run in work/, with what the program writes and its status kept apart.
  const std::string run = "cd " + Quoted(work.path().string()) + " && " + Quoted(program);
  const std::string keep = " > " + Quoted((results.path() / "stdout").string()) + " 2> " +
                           Quoted((results.path() / "stderr").string()) + "; echo $? > " +
                           Quoted((results.path() / "status").string());
  if (start.start == Start::StdinNotATerminal) {
    ASSERT_EQ(std::system(("(" + run + " < /dev/null" + keep + ")").c_str()), 0);
  } else {
    if (!compat::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string environment =
        start.start == Start::UnknownTerminalType ? "TERM=no-such-terminal-here" : "TERM=xterm-256color";
    // In the pane standard input is the terminal; standard output is the
    // file unless only the terminal type is wrong.
    const std::string command =
        start.start == Start::StdoutNotATerminal
            ? "sh -c " + Quoted(run + keep)
            : "sh -c " + Quoted(run + " 2> " + Quoted((results.path() / "stderr").string()) + "; echo $? > " +
                                Quoted((results.path() / "status").string()));
    Pane pane(work.path(), environment, command);
    ASSERT_TRUE(pane.waitFor("EXITED:")) << pane.screen();
  }
  const std::string status = compat::ReadFile(results.path() / "status");
  const std::string message = compat::ReadFile(results.path() / "stderr");
  EXPECT_NE(status, "0\n");
  EXPECT_NE(status, "");
  ASSERT_FALSE(message.empty());
  EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
  EXPECT_EQ(message.rfind(std::string(start.program) + ": ", 0), 0u) << message;
  EXPECT_EQ(compat::ReadFile(results.path() / "stdout"), "");
  EXPECT_TRUE(compat::Entries(work.path()).empty()) << "files were written in the working folder";
}

INSTANTIATE_TEST_SUITE_P(
    Compat, RefusedStarts,
    ::testing::Values(StartCase{"placardo", Start::StdinNotATerminal, "StdinNotATerminal"},
                      StartCase{"placardo", Start::StdoutNotATerminal, "StdoutNotATerminal"},
                      StartCase{"placardo", Start::UnknownTerminalType, "UnknownTerminalType"},
                      StartCase{"borduro", Start::StdinNotATerminal, "StdinNotATerminal"},
                      StartCase{"borduro", Start::StdoutNotATerminal, "StdoutNotATerminal"},
                      StartCase{"borduro", Start::UnknownTerminalType, "UnknownTerminalType"}),
    [](const ::testing::TestParamInfo<StartCase>& run) {
      return std::string(run.param.program) + "_" + run.param.name;
    });

// The command that starts placardo in `folder` so that the folder cannot
// be written: for root, whom permissions do not stop, a read-only bind
// mount in a mount namespace of its own (gone when the program ends);
// otherwise the folder's write permission is taken away. Empty when
// neither works here.
std::string ReadOnlyStart(const fs::path& folder, const std::string& program) {
  const std::string at = Quoted(folder.string());
  if (geteuid() != 0) {
    fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    return "cd " + at + " && exec " + Quoted(program);
  }
  const std::string mount = "mount --bind " + at + " " + at + " && mount -o remount,ro,bind " + at + " " + at;
  const std::string probe =
      "unshare -m sh -c " + Quoted(mount + " && ! touch " + at + "/probe") + " 2>/dev/null";
  if (std::system(probe.c_str()) != 0) return "";
  return "unshare -m sh -c " + Quoted(mount + " && cd " + at + " && exec " + Quoted(program));
}

TEST(CompatReadOnlyFolder, SettingsThatCannotBeWrittenShowTheErrorWindow) {
  if (!compat::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = compat::Program("placardo");
  ASSERT_TRUE(fs::exists(program)) << "BBS_BINARY_DIR names the build folder";
  Folder folder("readonly");
  const std::string command = ReadOnlyStart(folder.path(), program);
  if (command.empty()) GTEST_SKIP() << "cannot make a read-only folder here (no mount namespaces)";

  Pane pane(folder.path(), "LC_ALL=C.UTF-8 TERM=xterm-256color", command);
  // The first run creates the settings files: that fails, and the error
  // window says so.
  ASSERT_TRUE(pane.waitFor("ERROR  --  ERROR  --  ERROR")) << pane.screen();
  EXPECT_TRUE(pane.waitFor("Press ESCAPE to recover...")) << pane.screen();
  pane.keys("Escape");
  // The program goes on at its title windows and main menu.
  ASSERT_TRUE(pane.waitFor("Placardo! v2.2")) << pane.screen();
  pane.settled();
  pane.keys("Space");
  ASSERT_TRUE(pane.waitFor("Configure Menu, DOS Shell")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitFor("Quit? (Y/N/Esc)")) << pane.screen();
  pane.text("Y");
  EXPECT_TRUE(pane.waitFor("EXITED:0")) << pane.screen();
  EXPECT_TRUE(compat::Entries(folder.path()).empty());
}

}  // namespace

namespace {

TEST(CompatReadOnlyFolder, AStyleThatCannotBeSavedIsReportedAndBorduroGoesOn) {
  if (!compat::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = compat::Program("borduro");
  ASSERT_TRUE(fs::exists(program)) << "BBS_BINARY_DIR names the build folder";
  Folder folder("readonly-style");
  const std::string command = ReadOnlyStart(folder.path(), program);
  if (command.empty()) GTEST_SKIP() << "cannot make a read-only folder here (no mount namespaces)";

  Pane pane(folder.path(), "LC_ALL=C.UTF-8 TERM=xterm-256color", command);
  ASSERT_TRUE(pane.waitFor("Borduro! v1.0")) << pane.screen();
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("Create Style")) << pane.screen();
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("5 Frames")) << pane.screen();
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("1. Style Name :")) << pane.screen();
  pane.text("square");
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("FRAME Definition - Single Frame")) << pane.screen();
  for (const char* number : {"218", "191", "196", "196", "179", "179", "192", "217"}) {
    pane.text(number);
    pane.keys("Enter");
  }
  ASSERT_TRUE(pane.waitFor("Make Changes? (Y/N):")) << pane.screen();
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("Style Display Blackboard - 1 Frame")) << pane.screen();
  pane.keys("Up Enter");  // "End"
  ASSERT_TRUE(pane.waitFor("Save It")) << pane.screen();
  pane.keys("Down Enter");
  ASSERT_TRUE(pane.waitFor("STYLE FILE NOT SAVED")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitUntilGone("STYLE FILE NOT SAVED")) << pane.screen();
  // The design is kept: the choice between modifying and saving comes back.
  // Modify, then Esc in the first corner, leaves it for the main menu.
  ASSERT_TRUE(pane.waitFor("Modify Frame")) << pane.screen();
  pane.keys("Enter");
  ASSERT_TRUE(pane.waitFor("TOP LEFT CORNER Character Number")) << pane.screen();
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitFor("Create Style")) << pane.screen();
  pane.keys("Up Enter");  // "Exit"
  EXPECT_TRUE(pane.waitFor("EXITED:0")) << pane.screen();
  EXPECT_TRUE(compat::Entries(folder.path()).empty());
}

}  // namespace
