// Files in folders others may write: a hard link there is broken rather
// than written through, and root follows no link of another user there.

#include "platform/files/shared_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process/failure.h"
#include "platform/files/file_writer.h"
#include "support/failure_of.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kRoot = 0;
constexpr uid_t kSysop = 1000;
constexpr uid_t kOther = 1001;

struct stat Folder(mode_t mode, uid_t owner) {
  struct stat info {};
  info.st_mode = S_IFDIR | mode;
  info.st_uid = owner;
  return info;
}

struct stat Entry(mode_t type, uid_t owner, nlink_t links = 1) {
  struct stat info {};
  info.st_mode = type | 0644;
  info.st_uid = owner;
  info.st_nlink = links;
  return info;
}

TEST(SharedFolders, WhoMayWriteAFolderAndWhatFollowsFromIt) {
  const struct {
    const char* name;
    struct stat folder;
    uid_t writer;
    bool othersMayWrite;
    bool followsOthersLink;  // a link of kOther in it
    bool breaksHardLink;     // a file with two links in it
  } cases[] = {
      {"the writer's own", Folder(0755, kSysop), kSysop, false, true, false},
      {"the writer's, group-writable", Folder(02775, kSysop), kSysop, true, true, true},
      {"everyone's, not sticky", Folder(0777, kSysop), kSysop, true, true, true},
      // The kernel's protected_symlinks rule.
      {"everyone's and sticky", Folder(01777, kRoot), kSysop, true, false, true},
      {"another user's", Folder(0755, kOther), kSysop, true, true, true},
      {"another user's, read-only", Folder(0555, kOther), kSysop, false, true, false},
      // Root follows no link of another user where others may write.
      {"root's own", Folder(0755, kRoot), kRoot, false, true, false},
      {"root's, group-writable", Folder(02775, kRoot), kRoot, true, false, true},
      {"root's, for everyone", Folder(0777, kRoot), kRoot, true, false, true},
      {"root's, sticky", Folder(01777, kRoot), kRoot, true, false, true},
      // The folder's owner may replace its entries anyway.
      {"the link owner's, group-writable", Folder(02775, kOther), kRoot, true, true, true},
      {"the board's, read for others", Folder(0755, kSysop), kRoot, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OthersMayWriteFolder(c.folder, c.writer), c.othersMayWrite);
    EXPECT_EQ(MayFollowLink(Entry(S_IFLNK, kOther), c.folder, c.writer), c.followsOthersLink);
    EXPECT_TRUE(MayFollowLink(Entry(S_IFLNK, c.writer), c.folder, c.writer));
    EXPECT_EQ(MustBreakHardLink(Entry(S_IFREG, kOther, 2), c.folder, c.writer), c.breaksHardLink);
    EXPECT_FALSE(MustBreakHardLink(Entry(S_IFREG, kOther, 1), c.folder, c.writer));
  }
}

TEST(SharedFolders, AHardLinkInAFolderOthersMayWriteIsBrokenNotWrittenThrough) {
  const struct {
    const char* name;
    mode_t mode;
    bool broken;
  } folders[] = {
      {"sticky, for everyone", 01777, true},
      {"for everyone", 0777, true},
      {"for the group", 02770, true},
      {"the writer's alone", 0700, false},
  };
  for (const auto& folder : folders) {
    for (const bool added : {false, true}) {
      SCOPED_TRACE(std::string(folder.name) + (added ? ", added" : ", new"));
      TempDir dir;
      fs::create_directory("OUT");
      ASSERT_EQ(::chmod("OUT", folder.mode), 0);
      // The victim: a file of the writer's elsewhere, linked in as a display.
      dir.write("VICTIM", "the writer's own\r\n");
      ASSERT_EQ(::chmod("VICTIM", 0640), 0);
      fs::create_hard_link("VICTIM", "OUT/B.ANS");
      std::vector<std::string> told;
      const int failure = FailureOf([&] {
        FileSet set(".", SetNotices{{}, {}, [&](const std::string& line) { told.push_back(line); }});
        FileWriter& writer = added ? set.append("OUT/B.ANS") : set.replace("OUT/B.ANS");
        writer.write("display\r\n");
        set.commit();
      });
      ASSERT_EQ(failure, 0);
      const std::string display = added ? "the writer's own\r\ndisplay\r\n" : "display\r\n";
      EXPECT_EQ(dir.read("OUT/B.ANS"), display);
      if (folder.broken) {
        EXPECT_EQ(dir.read("VICTIM"), "the writer's own\r\n");
        EXPECT_EQ(fs::hard_link_count("OUT/B.ANS"), 1u);
        EXPECT_EQ(fs::hard_link_count("VICTIM"), 1u);
        // The new file takes the old one's mode.
        struct stat made {};
        ASSERT_EQ(::stat("OUT/B.ANS", &made), 0);
        EXPECT_EQ(made.st_mode & 07777, 0640u);
        EXPECT_EQ(told,
                  std::vector<std::string>{"OUT/B.ANS has other hard links in a folder others may write: "
                                           "written as a new file, the other names keep the old bytes"});
      } else {
        // Elsewhere the in-place way as it was: the other names change too.
        EXPECT_EQ(dir.read("VICTIM"), display);
        EXPECT_EQ(fs::hard_link_count("VICTIM"), 2u);
        EXPECT_TRUE(told.empty());
      }
      // Nothing left beside it.
      EXPECT_EQ(std::distance(fs::directory_iterator("OUT"), {}), 1);
    }
  }
}

}  // namespace

namespace {

TEST(SharedFolders, ALinkPutInPlaceOfAFileOnceItWasLookedAtIsNotFollowed) {
  TempDir dir;
  dir.write("VICTIM", "the writer's own");
  dir.write("B.ANS", "old display");
  // What the generation saw on its way: a plain file.
  FolderScans scans;
  struct stat seen {};
  ASSERT_TRUE(scans.entry("B.ANS", seen));
  fs::remove("B.ANS");
  fs::create_symlink("VICTIM", "B.ANS");
  Failure failure(0);
  try {
    FileSet set(".", {}, &scans);
    set.replace("B.ANS").write("display");
    set.commit();
  } catch (const Failure& caught) {
    failure = caught;
  }
  EXPECT_EQ(failure.number(), 75);
  EXPECT_EQ(failure.path(), "B.ANS");
  EXPECT_EQ(failure.found(), "was made a symbolic link while it was opened: not followed");
  EXPECT_EQ(dir.read("VICTIM"), "the writer's own");
  EXPECT_TRUE(fs::is_symlink("B.ANS"));
}

}  // namespace
