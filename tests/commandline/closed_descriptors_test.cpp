// placardo started with standard input, output or error closed (a crontab
// line with `<&-`, a daemon's child): the program's own files never take
// their numbers, so that nothing waits on its own signal pipe and no
// message or display lands in another file.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "run_placardo.h"
#include "support/harness.h"
#include "support/tmux_session.h"

namespace {

std::map<std::string, std::string> EveryFile(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = e2e::ReadBytes(entry.path());
  }
  return files;
}

const std::string kGenerate = "placardo generate --style 2 --ansi B.ANS --mono B.MON --text B.TXT";

}  // namespace

TEST(ClosedDescriptors, AClosedStandardInputIsToldAtOnceAndNothingIsTouched) {
  for (const bool setUp : {false, true}) {
    SCOPED_TRACE(setUp ? "a folder with a display" : "an empty folder");
    TempDir dir;
    dir.write("NEWS.TXT", "The news\r\n");
    if (setUp) {
      ASSERT_EQ(RunScript(kGenerate + " NEWS.TXT", dir.path()).status, 0);
    }
    const auto before = EveryFile(dir.path());
    const CommandRun run = RunScript(kGenerate + " - <&-", dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "placardo: standard input is closed\n");
    EXPECT_EQ(EveryFile(dir.path()), before);
  }
}

TEST(ClosedDescriptors, AClosedOutputOrErrorTakesNoFileOfTheGeneration) {
  // A line too long for the style: its note goes to standard error.
  const std::string news = "The news\r\n" + std::string(120, 'x') + "\r\n";
  const struct {
    const char* name;
    std::string command;
  } cases[] = {
      {"standard error closed", kGenerate + " NEWS.TXT 2>&-"},
      {"standard output closed", kGenerate + " NEWS.TXT >&-"},
      {"both closed", kGenerate + " NEWS.TXT >&- 2>&-"},
      {"the display to a closed standard output",
       "placardo generate --style 2 --ansi - --mono B.MON --text B.TXT NEWS.TXT >&- 2>&-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir open;
    TempDir closed;
    for (const TempDir* dir : {&open, &closed}) {
      dir->write("NEWS.TXT", news);
      ASSERT_EQ(RunScript(kGenerate + " NEWS.TXT", dir->path()).status, 0);
    }
    // The same command with everything open, output and messages thrown
    // away, gives the files to expect.
    std::string command = c.command;
    for (const std::string closing : {" >&- 2>&-", " 2>&-", " >&-"}) {
      if (command.ends_with(closing)) {
        command.erase(command.size() - closing.size());
        break;
      }
    }
    ASSERT_EQ(RunScript(command + " >/dev/null 2>/dev/null", open.path()).status, 0);
    const CommandRun run = RunScript(c.command, closed.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(EveryFile(closed.path()), EveryFile(open.path()));
  }
}
