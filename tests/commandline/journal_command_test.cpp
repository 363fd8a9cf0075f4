// The journal of the settings folder from the command line. A journal left alone as damaged: every start says so in one line (never
// as a device error) and nothing in it is done, until the operator decides
// with `placardo journal undo` or `placardo journal discard`.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files/commit_journal.h"
#include "run_placardo.h"
#include "shell/placardo_command_line.h"
#include "support/harness.h"
#include "support/child_run.h"
#include "support/traced_child.h"

namespace {

namespace fs = std::filesystem;

// An added display killed half-way, whose journal then got a bad line
// before its last one (J5).
void LeaveDamagedJournal(const TempDir& dir, const std::string& display) {
  dir.write("OUT/BULL.ANS", "old display\r\n");
  LeaveKilledAppend(dir.path(), display, "half of a new");
  const std::string journal = dir.read(kJournalName);
  dir.write(kJournalName, journal + "0000000000000000 garbage\n" + JournalDirectionLine(CommitWay::Back));
  fs::permissions(dir.path() / kJournalName, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(JournalCommand, ADamagedJournalStaysUntilTheOperatorDecides) {
  TempDir dir;
  fs::create_directories(dir.path() / "OUT");
  const std::string here = dir.path().string();
  const std::string display = here + "/OUT/BULL.ANS";
  const std::string journal = here + "/" + kJournalName;
  LeaveDamagedJournal(dir, display);
  const std::string told = "placardo: " + journal +
                           " is damaged at line 4 (a line whose checksum fails): nothing in it was done; "
                           "'placardo journal undo' puts back what it can, 'placardo journal discard' drops it\n";
  for (const std::vector<std::string>& start : {std::vector<std::string>{"config"},
                                                std::vector<std::string>{"config", "--sysop", "Ann"}}) {
    const CommandRun run = RunInProcess(start);
    EXPECT_EQ(run.status, 1) << start.size();
    EXPECT_EQ(run.err, told) << start.size();
    EXPECT_EQ(dir.read("OUT/BULL.ANS"), "old display\r\nhalf of a new");
    EXPECT_TRUE(dir.exists(kJournalName));
  }

  // Undone: each line that checks puts back what it can.
  CommandRun run = RunInProcess({"journal", "undo"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "placardo: undid the interrupted writing of " + display + ": it is as before\n");
  EXPECT_EQ(dir.read("OUT/BULL.ANS"), "old display\r\n");
  EXPECT_FALSE(dir.exists(kJournalName));

  // Discarded: the files stay as they are.
  LeaveDamagedJournal(dir, display);
  run = RunInProcess({"--dir", here, "journal", "discard"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "placardo: dropped the journal " + journal + " as it was\n");
  EXPECT_EQ(dir.read("OUT/BULL.ANS"), "old display\r\nhalf of a new");
  EXPECT_FALSE(dir.exists(kJournalName));

  run = RunInProcess({"journal", "undo"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "placardo: there is no journal " + journal + "\n");
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{"journal"}, std::vector<std::string>{"journal", "redo"},
        std::vector<std::string>{"journal", "undo", "discard"}}) {
    run = RunInProcess(wrong);
    EXPECT_EQ(run.status, 2) << wrong.size();
    EXPECT_EQ(run.err, "placardo: journal takes 'undo' or 'discard'; try 'placardo --help'\n") << wrong.size();
  }
}

}  // namespace

namespace {

// J1, J2 for the settings: `config` changes its files as one set, so a
// kill before any of its system calls leaves, after the next start, the
// whole old configuration or the whole new one.
TEST(ConfigSet, KilledBeforeAnyOfItsSystemCallsTheConfigurationIsWholeAfterTheNextStart) {
  std::string reason;
  if (!TracingAllowed(reason)) GTEST_SKIP() << reason;
  TempDir dir;
  const std::vector<std::string> files = {"PLACARDO.CFG", "PLEDITOR.CFG", "PLACARDO.CFN", "PLCOLOR.SET"};
  const auto contents = [&] {
    std::map<std::string, std::string> now;
    for (const std::string& name : files) now[name] = dir.exists(name) ? dir.read(name) : "<none>";
    return now;
  };
  const std::vector<std::string> change = {"config",           "--sysop",       "Ann",         "--editor", "vi",
                                           "--banner",         "Hello",         "--name-colour", "red"};
  const auto configure = [&] {
    std::FILE* null = std::fopen("/dev/null", "w");
    return RunPlacardoCommandLine(change, {null, null});
  };
  ASSERT_EQ(RunInProcess({"config", "--sysop", "Bob"}).status, 0);
  const auto old = contents();
  ASSERT_EQ(RunInChild(configure, 20000).status, 0);
  const auto made = contents();
  ASSERT_NE(made, old);
  std::set<std::string> sides;
  for (long stop = 1;; ++stop) {
    for (const auto& [name, bytes] : old) dir.write(name, bytes);
    bool ended = false;
    {
      TracedChild writer(configure);
      TracedChild::Call call;
      for (long n = 0; n < stop && !ended; ++n) ended = !writer.toNextCall(call);
      if (!ended) writer.kill();
    }
    const CommandRun start = RunInProcess({"config"});
    EXPECT_EQ(start.status, 0) << "killed before call " << stop << ": " << start.err;
    const auto now = contents();
    EXPECT_TRUE(now == old || now == made) << "killed before call " << stop << ": a mixed configuration";
    sides.insert(now == old ? "old" : "new");
    if (ended) break;
  }
  EXPECT_EQ(sides, (std::set<std::string>{"old", "new"}));
}

}  // namespace
