// SIGTERM, SIGHUP and SIGINT end the program within a second whatever it is
// blocked in: the blocked call gives up, ProgramExit carries 128 + the
// signal, and what was being written is left as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/process/clock.h"
#include "platform/files/file_writer.h"
#include "platform/files/write_locks.h"
#include "platform/process/program_exit.h"
#include "platform/process/signal_events.h"
#include "platform/process/unique_fd.h"
#include "platform/terminal/child_process.h"
#include "support/child_run.h"
#include "support/harness.h"
#include "support/tmux_session.h"

namespace {

// Runs a blocking step in a child with the signal handlers installed; the
// child's status is the ProgramExit status (1 when the step returned).
int EndedBy(const std::function<void()>& step) {
  signal_events::Install();
  ReadyForSignal();
  try {
    step();
    return 1;
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

TEST(EndingSignals, EndABlockedStepWithinASecond) {
  TempDir dir;
  ASSERT_EQ(::mkfifo("BULL.BBS", 0644), 0);
  // A reader that never reads: writes to the pipe block once it is full.
  const UniqueFd idleReader(::open("BULL.BBS", O_RDONLY | O_NONBLOCK));
  ASSERT_TRUE(idleReader);
  std::filesystem::create_directory("held");
  {
    const UniqueFd created(::open("held/BULL.BBS", O_WRONLY | O_CREAT, 0644));
  }
  const UniqueFd heldDisplay(::open("held/BULL.BBS", O_WRONLY));
  ASSERT_EQ(AttemptWriteLock(heldDisplay.get()), LockAttempt::Taken);  // another generation at work

  struct Case {
    const char* blockedIn;
    std::function<void()> step;
  };
  const Case cases[] = {
      {"a write to a pipe nobody empties",
       [] {
         FileSet set(".");
         FileWriter& display = set.replace("BULL.BBS");
         for (;;) display.write(std::string(64 * 1024, 'x'));
       }},
      {"the wait for another writer's lock", [] { FileSet(".").reserve({"held/BULL.BBS"}); }},
      {"a timed wait", [] { SystemClock().sleepMilliseconds(10000); }},
      {"the wait for a child process", [] { RunThroughInterpreter("sleep 10"); }},
  };
  for (const Case& c : cases) {
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
      if (std::string(c.blockedIn) == "the wait for a child process" && signalNumber == SIGINT) {
        continue;  // a keyboard interrupt is the child's while it runs
      }
      // Signalled once it is seen asleep in the step.
      const ChildEnd end = RunInChildAndSignal([&] { return EndedBy(c.step); }, 1000, signalNumber);
      EXPECT_TRUE(end.ended) << c.blockedIn << ": still running a second after signal " << signalNumber;
      EXPECT_EQ(end.status, 128 + signalNumber) << c.blockedIn;
    }
  }
}

// A child that ignores SIGTERM and SIGHUP, as an interactive shell ignores
// SIGTERM, and a process it started: the program still ends within a
// second, and takes both with it rather than leave them on the terminal.
TEST(EndingSignals, EndTheChildAndWhatItStartedThoughTheyIgnoreTheSignal) {
  TempDir dir;
  auto started = [](pid_t child) { return std::filesystem::exists("sleeper.pid") && AsleepInAWait(child); };
  const ChildEnd end = RunInChildAndSignal(
      [] {
        return EndedBy([] {
          RunThroughInterpreter(
              "trap '' TERM HUP; sleep 30 & echo $! > sleeper.part; mv sleeper.part sleeper.pid; wait");
        });
      },
      1000, SIGTERM, started);
  EXPECT_TRUE(end.ended) << "still running a second after SIGTERM";
  EXPECT_EQ(end.status, 128 + SIGTERM);
  int sleeper = 0;
  std::ifstream("sleeper.pid") >> sleeper;
  ASSERT_GT(sleeper, 0);
  // Gone, or a zombie left for whoever collects orphans.
  auto gone = [sleeper] {
    std::string state;
    std::ifstream stat("/proc/" + std::to_string(sleeper) + "/stat");
    std::string pid, name;
    return !(stat >> pid >> name >> state) || state == "Z";
  };
  EXPECT_TRUE(e2e::Eventually(gone)) << "the child's own child is still running";
}

TEST(EndingSignals, ASignalDuringANewFileLeavesTheOldOne) {
  TempDir dir;
  dir.write("BULL.BBS", "old display\r\n");
  // Signalled once the new file beside the old one (a hidden temporary
  // file) has its first bytes.
  auto writing = [&](pid_t) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path(), error)) {
      const std::uintmax_t size = entry.file_size(error);
      if (!error && size > 0 && entry.path().filename().string().front() == '.') return true;
    }
    return false;
  };
  const ChildEnd end = RunInChildAndSignal(
      [] {
        return EndedBy([] {
          FileSet set(".");
          FileWriter& display = set.replace("BULL.BBS");
          for (;;) display.write(std::string(1024 * 1024, 'x'));
        });
      },
      2000, SIGTERM, writing);
  EXPECT_EQ(end.status, 128 + SIGTERM);
  EXPECT_EQ(dir.read("BULL.BBS"), "old display\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
