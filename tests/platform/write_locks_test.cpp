// Two writers of the same files at once: the second waits for the first, so
// that neither loses the other's work and the files never mix; it says so
// after a second. Only a writer can hold another up: a reader's locks, of
// any kind, are passed by. New files that nothing can lock yet are never
// lost to a second writer, and where the file system has no locks (a
// seccomp filter takes them away) a live writer's journal is left alone.

#include "platform/files/write_locks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/process/failure.h"
#include "platform/files/file_writer.h"
#include "platform/process/unique_fd.h"
#include "support/child_run.h"
#include "support/harness.h"
#include "support/refused_calls.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Adds `piece` to each of the three files as one set with its journal in
// `journalFolder`. `holding` is told once the files are held, and the
// writing waits for `goOn`.
int AddToSet(char piece, const std::string& journalFolder = ".", ChildEvent* holding = nullptr,
             ChildEvent* goOn = nullptr) {
  FileSet set(journalFolder);
  set.reserve({"A.MON", "B.BBS", "C.TXT"});
  if (holding) holding->happened();
  if (goOn && !goOn->awaited(10000)) return 2;
  FileWriter* files[] = {&set.append("A.MON"), &set.append("B.BBS"), &set.append("C.TXT")};
  for (int row = 0; row < 20; ++row) {
    for (FileWriter* file : files) file->write(std::string(1, piece));
  }
  set.commit();
  return 0;
}

TEST(WriteLocks, TwoAddedDisplaysAtOnceBothArriveWhole) {
  // One program folder for both, and two of their own: the files' locks
  // keep them apart either way.
  for (bool oneFolder : {true, false}) {
    TempDir dir;
    fs::create_directory("first");
    fs::create_directory("second");
    for (const char* name : {"A.MON", "B.BBS", "C.TXT"}) dir.write(name, "old:");
    // The first writer holds the files while the second starts and waits
    // for them; only then does the first write.
    ChildEvent firstHolds;
    ChildEvent firstGoesOn;
    const pid_t first =
        StartChild([&] { return AddToSet('1', oneFolder ? "." : "first", &firstHolds, &firstGoesOn); });
    ASSERT_TRUE(firstHolds.awaited(10000)) << "the first writer never held the files";
    const pid_t second = StartChild([&] { return AddToSet('2', oneFolder ? "." : "second"); });
    EXPECT_TRUE(e2e::Eventually([&] { return AsleepInAWait(second); }, std::chrono::seconds(10)))
        << "the second writer did not wait";
    firstGoesOn.happened();
    EXPECT_EQ(WaitForChildEnd(first, 5000).status, 0);
    EXPECT_EQ(WaitForChildEnd(second, 5000).status, 0);
    const std::string both = "old:" + std::string(20, '1') + std::string(20, '2');
    for (const char* name : {"A.MON", "B.BBS", "C.TXT"}) EXPECT_EQ(dir.read(name), both) << name << oneFolder;
  }
}

TEST(WriteLocks, TwoWritersOfNewDisplaysNeverLoseOnesBytes) {
  // As above, with no files yet. Through one program folder the second
  // waits for the first's journal and adds to the files it made. Through
  // two, nothing holds a file that is not there: the later of the two fails
  // rather than putting its files over the other's.
  for (bool oneFolder : {true, false}) {
    TempDir dir;
    fs::create_directory("first");
    fs::create_directory("second");
    ChildEvent firstHolds;
    ChildEvent firstGoesOn;
    const pid_t first = StartChild([&] {
      try {
        return AddToSet('1', oneFolder ? "." : "first", &firstHolds, &firstGoesOn);
      } catch (const Failure& failure) {
        const bool told =
            failure.path().ends_with("/A.MON") &&
            failure.what() == "cannot write " + failure.path() + ": another writer made it meanwhile";
        return told ? 1 : 3;
      }
    });
    ASSERT_TRUE(firstHolds.awaited(10000)) << "the first writer never held the files";
    const pid_t second = StartChild([&] { return AddToSet('2', oneFolder ? "." : "second"); });
    if (oneFolder) {
      EXPECT_TRUE(e2e::Eventually([&] { return AsleepInAWait(second); }, std::chrono::seconds(10)))
          << "the second writer did not wait";
    } else {
      EXPECT_EQ(WaitForChildEnd(second, 5000).status, 0);
    }
    firstGoesOn.happened();
    EXPECT_EQ(WaitForChildEnd(first, 5000).status, oneFolder ? 0 : 1);
    if (oneFolder) {
      EXPECT_EQ(WaitForChildEnd(second, 5000).status, 0);
    }
    const std::string kept = oneFolder ? std::string(20, '1') + std::string(20, '2') : std::string(20, '2');
    for (const char* name : {"A.MON", "B.BBS", "C.TXT"}) EXPECT_EQ(dir.read(name), kept) << name << oneFolder;
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 5) << "a leftover";
  }
}

TEST(WriteLocks, WithoutLocksALiveWritersJournalIsLeftAlone) {
  if (RunInChild([] { return WithoutLocks() ? 0 : 1; }, 5000).status != 0) {
    GTEST_SKIP() << "no seccomp filter to take the locks away";
  }
  TempDir dir;
  dir.write("A.MON", "old:");
  // The first writer's bytes are in the file and its journal says how to
  // undo them; it is still at work.
  const std::string first(512 * 1024, '1');
  ChildEvent firstWrote;
  ChildEvent firstGoesOn;
  const pid_t writer = StartChild([&] {
    if (!WithoutLocks()) return 3;
    FileSet set(".");
    FileWriter& file = set.append("A.MON");
    file.write(first);
    firstWrote.happened();
    if (!firstGoesOn.awaited(10000)) return 2;
    file.write("!");
    set.commit();
    return 0;
  });
  ASSERT_TRUE(firstWrote.awaited(10000));
  // The second finds no lock to wait for, and the journal's process alive:
  // it waits for that process rather than undo a writing still going on.
  const pid_t second = StartChild([&] {
    if (!WithoutLocks()) return 3;
    FileSet set(".");
    set.append("A.MON").write("2");
    set.commit();
    return 0;
  });
  EXPECT_TRUE(e2e::Eventually([&] { return AsleepInAWait(second); }, std::chrono::seconds(10)))
      << "the second writer did not wait";
  // The bytes compared by their length and ends: the file is large.
  const auto shape = [](const std::string& bytes) {
    return std::to_string(bytes.size()) + ":" + bytes.substr(0, 5) + ".." +
           bytes.substr(bytes.size() < 3 ? 0 : bytes.size() - 3);
  };
  EXPECT_EQ(shape(dir.read("A.MON")), shape("old:" + first));
  firstGoesOn.happened();
  EXPECT_EQ(WaitForChildEnd(writer, 5000).status, 0);
  EXPECT_EQ(WaitForChildEnd(second, 5000).status, 0);
  EXPECT_TRUE(dir.read("A.MON") == "old:" + first + "!2") << shape(dir.read("A.MON"));
}

TEST(WriteLocks, TwoWritersOfOneFileInPlaceNeverTearIt) {
  TempDir dir;
  dir.write("PLACARDO.CFG", "old");
  // With a second name the file is written over in place, not renamed.
  fs::create_hard_link("PLACARDO.CFG", "SAVED.CFG");
  constexpr std::size_t kSize = 1024 * 1024;
  auto writer = [](char fill) {
    return [fill] {
      for (int round = 0; round < 5; ++round) WriteWholeFile("PLACARDO.CFG", std::string(kSize, fill));
      return 0;
    };
  };
  const pid_t one = StartChild(writer('a'));
  const pid_t other = StartChild(writer('b'));
  EXPECT_EQ(WaitForChildEnd(one, 20000).status, 0);
  EXPECT_EQ(WaitForChildEnd(other, 20000).status, 0);
  const std::string bytes = dir.read("SAVED.CFG");
  ASSERT_EQ(bytes.size(), kSize);
  EXPECT_TRUE(bytes == std::string(kSize, 'a') || bytes == std::string(kSize, 'b')) << "torn";
}

TEST(WriteLocks, AReaderCannotHoldUpAWriter) {
  TempDir dir;
  for (const char* name : {"A.MON", "B.BBS", "C.TXT"}) dir.write(name, "old:");
  // Every lock a reader can take: flock on the files and their folder, a
  // read lock of either kind on the files.
  const UniqueFd folder(::open(".", O_RDONLY | O_DIRECTORY));
  ASSERT_EQ(::flock(folder.get(), LOCK_SH), 0);
  const UniqueFd a(::open("A.MON", O_RDONLY));
  const UniqueFd b(::open("B.BBS", O_RDONLY));
  const UniqueFd c(::open("C.TXT", O_RDONLY));
  ASSERT_EQ(::flock(a.get(), LOCK_SH), 0);
  struct flock read {};
  read.l_type = F_RDLCK;
  read.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(b.get(), F_OFD_SETLK, &read), 0);
  ASSERT_EQ(::fcntl(c.get(), F_SETLK, &read), 0);
  const ChildEnd end = RunInChild([] { return AddToSet('1'); }, 5000);
  EXPECT_TRUE(end.ended) << "a reader held the writer up";
  EXPECT_EQ(end.status, 0);
  for (const char* name : {"A.MON", "B.BBS", "C.TXT"})
    EXPECT_EQ(dir.read(name), "old:" + std::string(20, '1'));
}

TEST(WriteLocks, AWriterOfAnotherUserIsWaitedForAndNamedAfterASecond) {
  if (::geteuid() != 0) GTEST_SKIP() << "a process of another user needs root to start";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  dir.write("BULL.BBS", "old");
  ASSERT_EQ(::chmod("BULL.BBS", 0666), 0);
  // Another user's writer holds the display (nobody, in a child).
  ChildEvent holds;
  ChildEvent release;
  const pid_t other = StartChild([&] {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 98;
    const UniqueFd display(::open("BULL.BBS", O_WRONLY));
    if (!display || AttemptWriteLock(display.get()) != LockAttempt::Taken) return 97;
    holds.happened();
    return release.awaited(20000) ? 0 : 2;
  });
  ASSERT_TRUE(holds.awaited(10000));
  // This writer waits for it, says so after a second, and goes on when it
  // is done.
  ChildEvent told;
  const pid_t writer = StartChild([&] {
    SetNotices notices;
    notices.waiting = [&](const std::string& who) {
      if (who == "another writer of BULL.BBS") told.happened();
    };
    FileSet set(".", notices);
    set.replace("BULL.BBS").write("new");
    set.commit();
    return 0;
  });
  EXPECT_TRUE(told.awaited(10000)) << "the wait was not told";
  EXPECT_EQ(dir.read("BULL.BBS"), "old");
  release.happened();
  EXPECT_EQ(WaitForChildEnd(other, 5000).status, 0);
  EXPECT_EQ(WaitForChildEnd(writer, 5000).status, 0);
  EXPECT_EQ(dir.read("BULL.BBS"), "new");
}

TEST(WriteLocks, AWaitForAnotherGenerationNamesItsProcess) {
  TempDir dir;
  dir.write("BULL.BBS", "old");
  ChildEvent holds;
  ChildEvent release;
  const pid_t first = StartChild([&] {
    FileSet set(".");
    set.reserve({"BULL.BBS"});
    holds.happened();
    if (!release.awaited(20000)) return 2;
    set.replace("BULL.BBS").write("first");
    set.commit();
    return 0;
  });
  ASSERT_TRUE(holds.awaited(10000));
  ChildEvent told;
  const std::string expected = "another writer (placardo, process " + std::to_string(first) + ")";
  const pid_t second = StartChild([&] {
    SetNotices notices;
    notices.waiting = [&](const std::string& who) {
      if (who == expected) told.happened();
    };
    FileSet set(".", notices);
    set.replace("BULL.BBS").write("second");
    set.commit();
    return 0;
  });
  EXPECT_TRUE(told.awaited(10000)) << "the wait did not name " << expected;
  release.happened();
  EXPECT_EQ(WaitForChildEnd(first, 5000).status, 0);
  EXPECT_EQ(WaitForChildEnd(second, 5000).status, 0);
  EXPECT_EQ(dir.read("BULL.BBS"), "second");
}

}  // namespace
