// Two writers of the same files at once: the second waits for the first, so
// that neither loses the other's work and the files never mix.

#include "platform/system/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/system/file_writer.h"
#include "platform/system/unique_fd.h"
#include "support/child_run.h"
#include "support/harness.h"
#include "support/tmux_session.h"

namespace {

// Adds `piece` to each of the three files under the lock of their folder.
// `holding` is told once the lock is held, and the writing waits for `goOn`.
int AddToSet(char piece, ChildEvent* holding = nullptr, ChildEvent* goOn = nullptr) {
  FolderLocks locks({"A.MON", "B.BBS", "C.TXT"});
  if (holding) holding->happened();
  if (goOn && !goOn->awaited(10000)) return 2;
  AppendFileWriter a("A.MON"), b("B.BBS"), c("C.TXT");
  for (int row = 0; row < 20; ++row) {
    for (FileWriter* file :
         {static_cast<FileWriter*>(&a), static_cast<FileWriter*>(&b), static_cast<FileWriter*>(&c)}) {
      file->write(std::string(1, piece));
    }
  }
  CommitTogether({&a, &b, &c});
  return 0;
}

// Whether the lock on `folder` is held, by this process or another: a lock
// taken through a fresh open of the folder is refused.
bool FolderLocked(const std::string& folder) {
  const UniqueFd opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!opened) return false;
  return ::flock(opened.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

TEST(FolderLocks, TwoAddedDisplaysAtOnceBothArriveWhole) {
  TempDir dir;
  for (const char* name : {"A.MON", "B.BBS", "C.TXT"}) dir.write(name, "old:");
  // The first writer holds the lock while the second starts and waits for
  // it; only then does the first write.
  ChildEvent firstHolds;
  ChildEvent firstGoesOn;
  const pid_t first = StartChild([&] { return AddToSet('1', &firstHolds, &firstGoesOn); });
  ASSERT_TRUE(firstHolds.awaited(10000)) << "the first writer never held the lock";
  EXPECT_TRUE(FolderLocked("."));
  const pid_t second = StartChild([] { return AddToSet('2'); });
  EXPECT_TRUE(e2e::Eventually([&] { return AsleepInAWait(second); }, std::chrono::seconds(10)))
      << "the second writer did not wait";
  firstGoesOn.happened();
  EXPECT_EQ(WaitForChildEnd(first, 5000).status, 0);
  EXPECT_EQ(WaitForChildEnd(second, 5000).status, 0);
  const std::string both = "old:" + std::string(20, '1') + std::string(20, '2');
  for (const char* name : {"A.MON", "B.BBS", "C.TXT"}) EXPECT_EQ(dir.read(name), both) << name;
  EXPECT_FALSE(FolderLocked("."));
}

TEST(FolderLocks, TwoWritersOfOneFileInPlaceNeverTearIt) {
  TempDir dir;
  dir.write("PLACARDO.CFG", "old");
  // With a second name the file is written over in place, not renamed.
  std::filesystem::create_hard_link("PLACARDO.CFG", "SAVED.CFG");
  const std::size_t size = 1024 * 1024;
  auto writer = [size](char fill) {
    return [size, fill] {
      for (int round = 0; round < 5; ++round) WriteWholeFile("PLACARDO.CFG", std::string(size, fill));
      return 0;
    };
  };
  const pid_t one = StartChild(writer('a'));
  const pid_t other = StartChild(writer('b'));
  EXPECT_EQ(WaitForChildEnd(one, 20000).status, 0);
  EXPECT_EQ(WaitForChildEnd(other, 20000).status, 0);
  const std::string bytes = dir.read("SAVED.CFG");
  ASSERT_EQ(bytes.size(), size);
  EXPECT_TRUE(bytes == std::string(size, 'a') || bytes == std::string(size, 'b')) << "torn";
}

TEST(FolderLocks, ALockHeldInThisProcessIsTakenAgainAtOnce) {
  TempDir dir;
  FolderLocks outer({"A.MON"});
  {
    FolderLocks inner({"B.BBS", "A.MON"});
    WriteWholeFile("A.MON", "written under both");
  }
  // The outer lock still keeps other processes out.
  EXPECT_TRUE(FolderLocked("."));
  EXPECT_EQ(dir.read("A.MON"), "written under both");
}

}  // namespace
