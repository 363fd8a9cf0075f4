// Starts where the programs cannot run, or cannot write: they say so in one
// line and leave nothing behind, or, for settings that cannot be written,
// show the error window and go on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "support/tmux_session.h"

namespace {

using e2e::TmuxSession;
using Folder = e2e::WorkFolder;
namespace fs = e2e::fs;

std::string Quoted(const std::string& text) { return e2e::ShellQuoted(text); }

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
  const std::string program = e2e::BuiltProgram(start.program).string();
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
    if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string term =
        start.start == Start::UnknownTerminalType ? "no-such-terminal-here" : "xterm-256color";
    // In the pane standard input is the terminal; standard output is the
    // file unless only the terminal type is wrong.
    const std::string command =
        start.start == Start::StdoutNotATerminal
            ? "sh -c " + Quoted(run + keep)
            : "sh -c " + Quoted(run + " 2> " + Quoted((results.path() / "stderr").string()) + "; echo $? > " +
                                Quoted((results.path() / "status").string()));
    TmuxSession pane;
    ASSERT_TRUE(pane.start(command, {.folder = work.path(), .term = term}));
    ASSERT_TRUE(pane.waitForExit().has_value()) << pane.screenText();
  }
  const std::string status = e2e::ReadBytes(results.path() / "status");
  const std::string message = e2e::ReadBytes(results.path() / "stderr");
  EXPECT_NE(status, "0\n");
  EXPECT_NE(status, "");
  ASSERT_FALSE(message.empty());
  EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
  EXPECT_EQ(message.rfind(std::string(start.program) + ": ", 0), 0u) << message;
  EXPECT_EQ(e2e::ReadBytes(results.path() / "stdout"), "");
  EXPECT_TRUE(e2e::Entries(work.path()).empty()) << "files were written in the working folder";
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
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = e2e::BuiltProgram("placardo").string();
  ASSERT_TRUE(fs::exists(program)) << "BBS_BINARY_DIR names the build folder";
  Folder folder("readonly");
  const std::string command = ReadOnlyStart(folder.path(), program);
  if (command.empty()) GTEST_SKIP() << "cannot make a read-only folder here (no mount namespaces)";

  TmuxSession pane;
  ASSERT_TRUE(pane.start(command, {.folder = folder.path()}));
  // The first run creates the settings files: that fails, and the error
  // window says so.
  ASSERT_TRUE(pane.waitForText("ERROR  --  ERROR  --  ERROR"));
  EXPECT_TRUE(pane.waitForText("Press ESCAPE to recover..."));
  pane.keys("Escape");
  // The program goes on at its title windows and main menu.
  ASSERT_TRUE(pane.waitForText("Placardo! v2.2"));
  pane.settledCells();
  pane.keys("Space");
  ASSERT_TRUE(pane.waitForText("Configure Menu, DOS Shell"));
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitForText("Quit? (Y/N/Esc)"));
  pane.text("Y");
  EXPECT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
  EXPECT_TRUE(e2e::Entries(folder.path()).empty());
}

}  // namespace

namespace {

TEST(CompatReadOnlyFolder, AStyleThatCannotBeSavedIsReportedAndBorduroGoesOn) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = e2e::BuiltProgram("borduro").string();
  ASSERT_TRUE(fs::exists(program)) << "BBS_BINARY_DIR names the build folder";
  Folder folder("readonly-style");
  const std::string command = ReadOnlyStart(folder.path(), program);
  if (command.empty()) GTEST_SKIP() << "cannot make a read-only folder here (no mount namespaces)";

  TmuxSession pane;
  ASSERT_TRUE(pane.start(command, {.folder = folder.path()}));
  ASSERT_TRUE(pane.walk({{.shows = "Borduro! v1.0"},
                         {.keys = "Enter", .shows = "Create Style"},
                         {.keys = "Enter", .shows = "5 Frames"},
                         {.keys = "Enter", .shows = "1. Style Name :"},
                         {.typed = "square", .keys = "Enter", .shows = "FRAME Definition - Single Frame"}}));
  for (const char* number : {"218", "191", "196", "196", "179", "179", "192", "217"}) {
    pane.text(number);
    pane.keys("Enter");
  }
  ASSERT_TRUE(pane.walk({{.shows = "Make Changes? (Y/N):"},
                         {.keys = "Enter", .shows = "Style Display Blackboard - 1 Frame"},
                         {.keys = "Up Enter", .shows = "Save It"},  // "End"
                         {.keys = "Down Enter", .shows = "STYLE FILE NOT SAVED"}}));
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitUntilGone("STYLE FILE NOT SAVED"));
  // The design is kept: the choice between modifying and saving comes back.
  // Modify, then Esc in the first corner, leaves it for the main menu.
  ASSERT_TRUE(pane.walk({{.shows = "Modify Frame"},
                         {.keys = "Enter", .shows = "TOP LEFT CORNER Character Number"},
                         {.keys = "Escape", .shows = "Create Style"}}));
  pane.keys("Up Enter");  // "Exit"
  EXPECT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
  EXPECT_TRUE(e2e::Entries(folder.path()).empty());
}

}  // namespace
