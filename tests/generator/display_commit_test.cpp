// A generation cut off anywhere: killed (kill -9) before each of its system
// calls in turn, killed at random moments of a large display, or told to
// end (SIGTERM) while its bytes are copied over a file written in place.
// After the next start (the recovery of the journal in the program's
// folder) every display file holds its whole old version or its whole new
// one, and the three hold the same one. New and added displays; display
// files that are plain, hard-linked, in a folder the writer may not write,
// on a file system that cannot swap two names, or on a FUSE file system
// (with and without name swaps and locks) that also fails chosen calls
// with EIO or ENOSPC, or stalls one.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "generator_fixture.h"
#include "platform/files/commit_journal.h"
#include "platform/process/failure.h"
#include "platform/process/program_exit.h"
#include "platform/process/signal_events.h"
#include "platform/files/temp_files.h"
#include "support/child_run.h"
#include "support/fault_fs.h"
#include "support/refused_calls.h"
#include "support/tmux_session.h"
#include "support/traced_child.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
const char* const kDisplays[] = {"OUT/BULL.MON", "OUT/BULL.ANS", "OUT/BULL.TXT"};

// How the display files are held. WithoutSwaps: plain files on a file
// system that cannot swap two names in one rename, where a replaced file
// is moved aside first.
// OnFuse...: the display folder on the tests' FUSE file system, as it is,
// without name swaps, or without locks.
enum class Where {
  Plain,
  HardLinked,
  UnwritableFolder,
  WithoutSwaps,
  OnFuse,
  OnFuseWithoutSwaps,
  OnFuseWithoutLocks
};

bool IsFuse(Where where) {
  return where == Where::OnFuse || where == Where::OnFuseWithoutSwaps || where == Where::OnFuseWithoutLocks;
}

const char* Name(Where where) {
  switch (where) {
    case Where::Plain:
      return "plain";
    case Where::HardLinked:
      return "hard-linked";
    case Where::UnwritableFolder:
      return "unwritable folder";
    case Where::WithoutSwaps:
      return "without name swaps";
    case Where::OnFuse:
      return "on FUSE";
    case Where::OnFuseWithoutSwaps:
      return "on FUSE without name swaps";
    case Where::OnFuseWithoutLocks:
      return "on FUSE without locks";
  }
  return "";
}

// In the child that writes or recovers: the user and the file system of
// `where`; false when they cannot be had.
bool TakeOn(Where where) {
  if (where == Where::UnwritableFolder && ::geteuid() == 0) {
    return ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
  }
  return where != Where::WithoutSwaps || WithoutRenameExchange();
}

class DisplayCommitTest : public GeneratorTest {
 protected:
  void SetUp() override {
    settings.monoFile = "OUT\\BULL.MON";
    settings.ansiFile = "OUT\\BULL.ANS";
    settings.textFile = "OUT\\BULL.TXT";
  }

  void writeBulletin(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "Line " + std::to_string(i) + " of the news for every caller\r\n";
    dir.write("BULL.TXT", text);
  }

  // Whether the display files can be held as `where` says here: a FUSE
  // file system is mounted on OUT for it (the one of another kind goes
  // first). Told once when not.
  bool available(Where where) {
    if (!IsFuse(where)) {
      fuse_.reset();
      return true;
    }
    if (fuse_ && fuseFor_ == where) return true;
    fuse_.reset();
    fs::remove_all("OUT");
    fs::remove_all("OUT.BACKING");
    fs::create_directory("OUT");
    fs::create_directory("OUT.BACKING");
    FaultFs::Options options;
    options.noExchange = where == Where::OnFuseWithoutSwaps;
    options.noLocks = where == Where::OnFuseWithoutLocks;
    fuse_ = std::make_unique<FaultFs>(dir.path() / "OUT.BACKING", dir.path() / "OUT", options);
    fuseFor_ = where;
    if (fuse_->mounted()) return true;
    std::cout << "not run " << Name(where) << ": " << fuse_->reason() << "\n";
    fuse_.reset();
    return false;
  }

  // The display files of an earlier display, and the way they are held.
  void prepare(Where where) {
    if (IsFuse(where)) {
      // The mount stays; what is in it goes.
      fuse_->clear();
      for (const auto& entry : fs::directory_iterator("OUT")) fs::remove_all(entry.path());
    } else {
      fs::remove_all("OUT");
    }
    fs::remove(dir.path() / kJournalName);
    // What a killed writer left in the program's folder (scratch copies of
    // a write in place), so that every run makes the same calls.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      if (IsTemporaryName(entry.path().filename().string())) fs::remove(entry.path());
    }
    fs::create_directory("OUT");  // there already on FUSE
    for (const char* name : kDisplays) dir.write(name, std::string("old display of ") + name + "\r\n");
    if (where == Where::HardLinked) fs::create_hard_link("OUT/BULL.ANS", "OUT/LINKED.ANS");
    if (where == Where::UnwritableFolder) {
      if (::geteuid() == 0) {
        // Written as nobody: the program's folder is its own, OUT is root's.
        ::chmod(dir.path().c_str(), 0777);
        for (const char* name : kDisplays) ::chown(name, kNobody, kNobody);
        ::chmod("BULL.TXT", 0644);
      } else {
        ::chmod("OUT", 0555);
      }
    }
  }

  // Gives OUT back to its owner's writes, so that the next case and the
  // folder's removal can go on.
  void unlock() {
    if (!fuse_) ::chmod("OUT", 0755);
  }

  std::map<std::string, std::string> displays() const {
    std::map<std::string, std::string> files;
    for (const char* name : kDisplays) files[name] = dir.exists(name) ? dir.read(name) : "<none>";
    return files;
  }

  // The generation as the writer runs it, in a child: as nobody for an
  // unwritable folder (when this process is root). Its failure number, 0
  // when done, 128 + N when an ending signal stopped it; the path a failure
  // names goes to kFailedPath.
  std::function<int()> generation(Where where, WriteMode mode) {
    return [this, where, mode] {
      if (!TakeOn(where)) return 98;
      signal_events::Install();
      try {
        MakeDisplay(job(InternalStyle{4}, mode));
        return 0;
      } catch (const Failure& failure) {
        std::ofstream(dir.path() / kFailedPath) << failure.path();
        return failure.number();
      } catch (const ProgramExit& exit) {
        return exit.status;
      }
    };
  }

  // The old display files and the new ones a whole generation makes.
  void versions(Where where, WriteMode mode, std::map<std::string, std::string>& old,
                std::map<std::string, std::string>& made) {
    prepare(where);
    old = displays();
    const ChildEnd end = RunInChild(generation(where, mode), 30000);
    ASSERT_EQ(end.status, 0) << Name(where);
    made = displays();
    ASSERT_NE(made, old);
    unlock();
  }

  // Recovers as the next start of the same user does (a journal is acted
  // on only by its owner), and checks the set: all old or all new.
  void expectWholeSet(Where where, const std::map<std::string, std::string>& old,
                      const std::map<std::string, std::string>& made, const std::string& what) {
    const ChildEnd recovery = RunInChild(
        [&] {
          if (!TakeOn(where)) return 98;
          try {
            RecoverCommit(dir.path().string());
            return 0;
          } catch (const Failure& failure) {
            return failure.number();
          }
        },
        10000);
    EXPECT_EQ(recovery.status, 0) << what << ": recovery failed";
    const auto now = displays();
    EXPECT_TRUE(now == old || now == made) << what << ": a mixed or torn set";
    EXPECT_FALSE(fs::exists(dir.path() / kJournalName)) << what;
    if (dir.exists("OUT/LINKED.ANS")) {
      EXPECT_EQ(dir.read("OUT/LINKED.ANS"), now.at("OUT/BULL.ANS")) << what;
    }
  }

  static constexpr const char* kFailedPath = "FAILED.PATH";
  std::unique_ptr<FaultFs> fuse_;  // on OUT, for a FUSE Where
  Where fuseFor_ = Where::Plain;
};

// Shows J1 (no change before its record is on the disk), J2 (forward only
// with every new byte on the disk) and J3 (the recovery's steps compare
// identities, so one interrupted anywhere ends the same).
TEST_F(DisplayCommitTest, KilledBeforeAnyOfItsSystemCallsTheNextStartFindsAWholeSet) {
  std::string reason;
  if (!TracingAllowed(reason)) GTEST_SKIP() << reason;
  writeBulletin(40);
  for (Where where : {Where::Plain, Where::HardLinked, Where::UnwritableFolder, Where::WithoutSwaps,
                      Where::OnFuse, Where::OnFuseWithoutSwaps, Where::OnFuseWithoutLocks}) {
    if (!available(where)) continue;
    for (WriteMode mode : {WriteMode::New, WriteMode::Added}) {
      const std::string what = std::string(Name(where)) + (mode == WriteMode::New ? ", new" : ", added");
      std::map<std::string, std::string> old;
      std::map<std::string, std::string> made;
      versions(where, mode, old, made);
      prepare(where);
      long calls = 0;
      {
        TracedChild counted(generation(where, mode));
        calls = counted.callsToEnd();
      }
      unlock();
      ASSERT_GT(calls, 20) << what;
      bool sawOld = false;
      bool sawNew = false;
      for (long step = 1; step <= calls; ++step) {
        prepare(where);
        {
          TracedChild writer(generation(where, mode));
          TracedChild::Call call;
          for (long at = 1; at <= step && writer.toNextCall(call); ++at) {
          }
          writer.kill();
        }
        unlock();
        expectWholeSet(
            where, old, made,
            what + ", killed before call " + std::to_string(step) + " of " + std::to_string(calls));
        sawOld = sawOld || displays() == old;
        sawNew = sawNew || displays() == made;
      }
      // Killed early the set stays old, killed late it is new: both sides
      // were reached.
      EXPECT_TRUE(sawOld && sawNew) << what;
    }
  }
}

// Shows J1 and J2 while the large files are being written.
TEST_F(DisplayCommitTest, KilledAtRandomMomentsOfALargeDisplayTheNextStartFindsAWholeSet) {
  writeBulletin(150000);
  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937 random(seed);
  for (WriteMode mode : {WriteMode::New, WriteMode::Added}) {
    std::map<std::string, std::string> old;
    std::map<std::string, std::string> made;
    versions(Where::Plain, mode, old, made);
    prepare(Where::Plain);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunInChild(generation(Where::Plain, mode), 30000).status, 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    for (int round = 0; round < 12; ++round) {
      prepare(Where::Plain);
      // A moment anywhere in the run (and a little after its end).
      const auto moment = std::chrono::duration_cast<std::chrono::microseconds>(whole * 11 / 10) *
                          std::uniform_real_distribution<double>(0, 1)(random);
      const pid_t writer = StartChild(generation(Where::Plain, mode));
      std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(moment));
      ::kill(writer, SIGKILL);
      WaitForChildEnd(writer, 10000);
      expectWholeSet(Where::Plain, old, made,
                     std::string(mode == WriteMode::New ? "new" : "added") + ", killed after " +
                         std::to_string(moment.count()) + " us (seed " + std::to_string(seed) + ")");
    }
  }
}

// The copy of a display's bytes over a file written in place: told to end
// there, the generation puts every old byte back before it ends with 143
// (J1: the saved copy is on the disk before the first byte changes).
TEST_F(DisplayCommitTest, ToldToEndWhileWritingInPlaceEveryFileIsAsItWas) {
  std::string reason;
  if (!TracingAllowed(reason)) GTEST_SKIP() << reason;
  writeBulletin(150000);
  for (Where where : {Where::HardLinked, Where::UnwritableFolder}) {
    for (WriteMode mode : {WriteMode::New, WriteMode::Added}) {
      const std::string what = std::string(Name(where)) + (mode == WriteMode::New ? ", new" : ", added");
      prepare(where);
      const auto old = displays();
      const std::string ansi = (dir.path() / "OUT" / "BULL.ANS").string();
      {
        TracedChild writer(generation(where, mode));
        // New: the bytes are copied over the file at the commit. Added:
        // they are written to its end as each buffer fills, and the writer
        // is stopped once the file has grown.
        const std::uintmax_t oldSize = old.at("OUT/BULL.ANS").size();
        const bool reached = writer.toCall([&](const TracedChild::Call& call) {
          if (mode == WriteMode::New) {
            return call.number == SYS_copy_file_range && writer.pathOf(call.arguments[2]) == ansi;
          }
          std::error_code error;
          return fs::file_size(ansi, error) > oldSize && !error;
        });
        ASSERT_TRUE(reached) << what << ": the display was never written";
        writer.release(SIGTERM);
        const ChildEnd end = writer.end(10000);
        EXPECT_TRUE(end.ended) << what;
        EXPECT_EQ(end.status, 128 + SIGTERM) << what;
      }
      unlock();
      EXPECT_EQ(displays(), old) << what;
      if (where == Where::HardLinked) {
        EXPECT_EQ(dir.read("OUT/LINKED.ANS"), old.at("OUT/BULL.ANS")) << what;
      }
      EXPECT_FALSE(fs::exists(dir.path() / kJournalName)) << what;
    }
  }
}

}  // namespace

namespace {

// A file system that fails one kind of call, on a path holding `part`: the
// generation fails with a message that names a file (or goes through, where
// the call is not one it needs), and after the next start every set is
// whole; one it failed is the old set.
TEST_F(DisplayCommitTest, FailedByItsFileSystemTheFailureNamesAFileAndTheNextStartFindsAWholeSet) {
  if (!available(Where::OnFuse)) GTEST_SKIP() << "no FUSE file system here";
  writeBulletin(40);
  const struct {
    const char* op;
    const char* error;
    const char* part;
    int failsNew;  // the failure number, 0 for none
    int failsAdded;
  } cases[] = {
      {"write", "EIO", "BULL.ANS", 57, 57},
      {"write", "ENOSPC", "BULL.MON", 61, 61},
      {"fsync", "EIO", "BULL.TXT", 57, 57},
      {"fsync", "EDQUOT", "BULL.ANS", 61, 61},
      {"open", "EIO", "BULL.MON", 57, 57},
      {"open", "EACCES", "BULL.TXT", 75, 75},
      // Only an added display reads an old file: the ANSI file's end.
      {"read", "EIO", "BULL.ANS", 0, 57},
      // Made only for a new display: its temporary files, their names.
      {"create", "ENOSPC", "placardo", 61, 0},
      {"rename", "EIO", "", 57, 0},
      {"fsyncdir", "EIO", "", 57, 0},
      // What goes after the set is in place: the next writer removes it.
      {"unlink", "EIO", "", 0, 0},
  };
  for (const auto& c : cases) {
    for (WriteMode mode : {WriteMode::New, WriteMode::Added}) {
      const std::string what = std::string(c.op) + " " + c.error + " on " + (*c.part ? c.part : "any path") +
                               (mode == WriteMode::New ? ", new" : ", added");
      SCOPED_TRACE(what);
      std::map<std::string, std::string> old;
      std::map<std::string, std::string> made;
      versions(Where::OnFuse, mode, old, made);
      prepare(Where::OnFuse);
      fuse_->fail(c.op, c.error, c.part);
      fs::remove(dir.path() / kFailedPath);
      const ChildEnd end = RunInChild(generation(Where::OnFuse, mode), 30000);
      fuse_->clear();
      const int expected = mode == WriteMode::New ? c.failsNew : c.failsAdded;
      EXPECT_EQ(end.status, expected);
      if (end.status != 0) {
        const std::string named = dir.exists(kFailedPath) ? dir.read(kFailedPath) : "";
        EXPECT_NE(named, "") << "the failure names no file";
      }
      expectWholeSet(Where::OnFuse, old, made, what);
      EXPECT_EQ(displays(), end.status == 0 ? made : old);
    }
  }
}

// A call the file system does not answer (a hung server): the writer,
// killed while it waits there, leaves a set that the next start makes whole.
// A call a FUSE server has taken cannot be cut short: the kill takes the
// writer as the call comes back, before its next step.
TEST_F(DisplayCommitTest, KilledWhileItsFileSystemStallsACallTheNextStartFindsAWholeSet) {
  if (!available(Where::OnFuse)) GTEST_SKIP() << "no FUSE file system here";
  writeBulletin(40);
  const struct {
    const char* op;
    const char* part;
    WriteMode mode;
  } cases[] = {
      {"write", "BULL.ANS", WriteMode::New},   {"fsync", "BULL.MON", WriteMode::New},
      {"rename", "BULL.TXT", WriteMode::New},  {"fsyncdir", "", WriteMode::New},
      {"write", "BULL.ANS", WriteMode::Added}, {"fsync", "BULL.TXT", WriteMode::Added},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.op) + " on " + (*c.part ? c.part : "any path") +
                             (c.mode == WriteMode::New ? ", new" : ", added");
    SCOPED_TRACE(what);
    std::map<std::string, std::string> old;
    std::map<std::string, std::string> made;
    versions(Where::OnFuse, c.mode, old, made);
    prepare(Where::OnFuse);
    fuse_->stall(c.op, c.part);
    const pid_t writer = StartChild(generation(Where::OnFuse, c.mode));
    const std::string stalled = fuse_->stalled(20000);
    EXPECT_NE(stalled, "") << "the call never came";
    ::kill(writer, SIGKILL);
    fuse_->letGo();
    const ChildEnd end = WaitForChildEnd(writer, 10000);
    EXPECT_TRUE(end.ended && end.signal == SIGKILL);
    expectWholeSet(Where::OnFuse, old, made, what + " (" + stalled + ")");
  }
}

}  // namespace

namespace {

// Whether `signalNumber` waits to be taken by process `pid` (its call in
// the kernel has not come back yet).
bool SignalPending(pid_t pid, int signalNumber) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("ShdPnd:") || line.starts_with("SigPnd:")) {
      const unsigned long long mask = std::stoull(line.substr(line.find_first_not_of(" \t", 7)), nullptr, 16);
      if ((mask >> (signalNumber - 1)) & 1) return true;
    }
  }
  return false;
}

// Told to end while its file system holds a write of a display's bytes (a
// hung server), which the kernel does not give up for a signal that is
// caught: the writer, which writes each buffer itself, ends with 128 + the
// signal as soon as the write comes back, the set as it was, and nothing of
// its own left behind.
TEST_F(DisplayCommitTest, ToldToEndWhileItsFileSystemStallsACallItEndsOnceTheCallComesBack) {
  if (!available(Where::OnFuse)) GTEST_SKIP() << "no FUSE file system here";
  writeBulletin(60000);
  const struct {
    const char* op;
    const char* part;
    WriteMode mode;
  } cases[] = {
      {"write", "BULL.ANS", WriteMode::New},
      {"write", "BULL.MON", WriteMode::New},
      {"write", "BULL.ANS", WriteMode::Added},
      {"write", "BULL.TXT", WriteMode::Added},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.op) + " on " + c.part + (c.mode == WriteMode::New ? ", new" : ", added");
    SCOPED_TRACE(what);
    prepare(Where::OnFuse);
    const auto old = displays();
    fuse_->stall(c.op, c.part);
    const pid_t writer = StartChild(generation(Where::OnFuse, c.mode));
    const std::string stalled = fuse_->stalled(20000);
    EXPECT_NE(stalled, "") << "the call never came";
    ::kill(writer, SIGTERM);
    EXPECT_TRUE(e2e::Eventually([writer] { return SignalPending(writer, SIGTERM); })) << "never signalled";
    fuse_->letGo();
    const ChildEnd end = WaitForChildEnd(writer, 5000);
    EXPECT_TRUE(end.ended) << "still running after the call came back";
    if (!end.ended) {
      ::kill(writer, SIGKILL);
      WaitForChildEnd(writer, 10000);
    }
    EXPECT_EQ(end.status, 128 + SIGTERM);
    EXPECT_EQ(displays(), old);
    EXPECT_FALSE(fs::exists(dir.path() / kJournalName));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path() / "OUT")) {
      const std::string name = entry.path().filename().string();
      if (name.find("placardo") != std::string::npos) left.push_back(name);
    }
    EXPECT_TRUE(left.empty()) << left.front();
  }
}

}  // namespace
