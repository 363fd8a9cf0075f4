// Two writers of the same files at once: the second waits for the first, so
// that neither loses the other's work and the files never mix.

#include "platform/system/folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/system/file_writer.h"
#include "support/child_run.h"
#include "support/harness.h"

namespace {

// Adds `piece` to each of the three files, slowly enough that the other
// writer starts meanwhile.
int AddToSet(char piece) {
  FolderLocks locks({"A.MON", "B.BBS", "C.TXT"});
  AppendFileWriter a("A.MON"), b("B.BBS"), c("C.TXT");
  for (int row = 0; row < 20; ++row) {
    for (FileWriter* file :
         {static_cast<FileWriter*>(&a), static_cast<FileWriter*>(&b), static_cast<FileWriter*>(&c)}) {
      file->write(std::string(1, piece));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  CommitTogether({&a, &b, &c});
  return 0;
}

TEST(FolderLocks, TwoAddedDisplaysAtOnceBothArriveWhole) {
  TempDir dir;
  for (const char* name : {"A.MON", "B.BBS", "C.TXT"}) dir.write(name, "old:");
  const pid_t first = StartChild([] { return AddToSet('1'); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const pid_t second = StartChild([] { return AddToSet('2'); });
  EXPECT_EQ(WaitForChildEnd(first, 5000).status, 0);
  EXPECT_EQ(WaitForChildEnd(second, 5000).status, 0);
  const std::string both = "old:" + std::string(20, '1') + std::string(20, '2');
  for (const char* name : {"A.MON", "B.BBS", "C.TXT"}) EXPECT_EQ(dir.read(name), both) << name;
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
  const ChildEnd other = RunInChild(
      [] {
        FolderLocks again({"C.TXT"});
        return 0;
      },
      300);
  EXPECT_FALSE(other.ended);
  EXPECT_EQ(dir.read("A.MON"), "written under both");
}

}  // namespace
