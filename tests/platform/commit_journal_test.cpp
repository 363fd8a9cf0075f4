// The journal of a set of files, and what a writer refuses or keeps: a
// journal cut short anywhere (as a power loss may leave it) still leads to
// a whole set; the next start and the next writer say what they finished
// or undid; a link another user planted in a shared folder is not
// followed; ACLs and extended attributes go with a replaced file; scratch
// copies never go to the shared temporary folder.

#include "platform/system/commit_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/system/failure.h"
#include "platform/system/file_writer.h"
#include "platform/system/unique_fd.h"
#include "support/child_run.h"
#include "support/failure_of.h"
#include "support/harness.h"
#include "support/saved_environment.h"
#include "support/traced_child.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
const std::vector<std::string> kSet = {"A.MON", "B.ANS", "C.TXT"};

std::map<std::string, std::string> Contents(const TempDir& dir, const std::vector<std::string>& names) {
  std::map<std::string, std::string> files;
  for (const std::string& name : names) files[name] = dir.exists(name) ? dir.read(name) : "<none>";
  return files;
}

// A new version of each file of the set, committed together.
int WriteSet(const std::string& piece) {
  FileSet set(".");
  for (const std::string& name : kSet) set.replace(name).write(piece + " " + name);
  set.commit();
  return 0;
}

TEST(CommitJournal, AJournalCutShortAnywhereStillLeadsToAWholeSet) {
  std::string reason;
  if (!TracingAllowed(reason)) GTEST_SKIP() << reason;
  TempDir dir;
  for (const std::string& name : kSet) dir.write(name, "old " + name);
  const auto old = Contents(dir, kSet);
  // Killed as it puts the first file in place: the journal is on the disk
  // in full, the new files beside the old ones. A power loss while the
  // journal was written leaves any part of its last write (the entries and
  // the direction): each is tried.
  {
    TracedChild writer([] { return WriteSet("new"); });
    ASSERT_TRUE(writer.toCall([&](const TracedChild::Call& call) { return call.number == SYS_renameat2; }));
    writer.kill();
  }
  const std::string journal = dir.read(kJournalName);
  ASSERT_NE(journal.find(" forward\n"), std::string::npos) << journal;
  // What the folder holds then, kept by second names so that each cut
  // starts from the very same files (the same inodes).
  fs::create_directory("kept");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != kJournalName) {
      names.push_back(name);
      fs::create_hard_link(name, "kept/" + name);
    }
  }
  const std::map<std::string, std::string> made = {
      {"A.MON", "new A.MON"}, {"B.ANS", "new B.ANS"}, {"C.TXT", "new C.TXT"}};
  std::set<std::string> sides;
  for (std::size_t length = 0; length <= journal.size(); ++length) {
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      if (entry.is_regular_file()) fs::remove(entry.path());
    }
    for (const std::string& name : names) fs::create_hard_link("kept/" + name, name);
    dir.write(kJournalName, journal.substr(0, length));
    EXPECT_EQ(FailureOf([&] { RecoverCommit(dir.path().string()); }), 0) << "cut at " << length;
    const auto now = Contents(dir, kSet);
    EXPECT_TRUE(now == old || now == made) << "cut at " << length;
    sides.insert(now == old ? "old" : "new");
    EXPECT_FALSE(dir.exists(kJournalName));
  }
  // Without its last line the journal undoes the set; whole, it finishes it.
  EXPECT_EQ(sides, (std::set<std::string>{"old", "new"}));
}

TEST(CommitJournal, TheNextStartAndTheNextWriterSayWhatTheyFinishedOrUndid) {
  std::string reason;
  if (!TracingAllowed(reason)) GTEST_SKIP() << reason;
  TempDir dir;
  for (const std::string& name : kSet) dir.write(name, "old " + name);
  const auto killedAt = [&](long call) {
    TracedChild writer([] { return WriteSet("new"); });
    ASSERT_TRUE(writer.toCall([&](const TracedChild::Call& stop) { return stop.number == call; }));
    writer.kill();
  };
  // Killed at its first swap: the journal says forward.
  killedAt(SYS_renameat2);
  const std::optional<CommitRecovery> finished = RecoverCommit(dir.path().string());
  ASSERT_TRUE(finished.has_value());
  EXPECT_EQ(finished->way, CommitWay::Forward);
  const std::string here = dir.path().string() + "/";
  EXPECT_EQ(RecoveryLine(*finished),
            "finished the interrupted writing of " + here + "A.MON, " + here + "B.ANS and " + here + "C.TXT");
  EXPECT_EQ(Contents(dir, kSet), (std::map<std::string, std::string>{
                                     {"A.MON", "new A.MON"}, {"B.ANS", "new B.ANS"}, {"C.TXT", "new C.TXT"}}));
  // Nothing left to do: nothing said.
  EXPECT_FALSE(RecoverCommit(dir.path().string()).has_value());

  // Added to, killed at the first sync: the next writer of the folder
  // undoes it before it begins, and says so.
  {
    TracedChild writer([] {
      FileSet set(".");
      for (const std::string& name : kSet) set.append(name).write(" more");
      set.commit();
      return 0;
    });
    ASSERT_TRUE(writer.toCall([&](const TracedChild::Call& stop) { return stop.number == SYS_fdatasync; }));
    writer.kill();
  }
  std::vector<std::string> told;
  SetNotices notices;
  notices.recovered = [&](const CommitRecovery& recovery) { told.push_back(RecoveryLine(recovery)); };
  FileSet next(".", notices);
  next.replace("D.TXT").write("other");
  next.commit();
  EXPECT_EQ(told, std::vector<std::string>{"undid the interrupted writing of " + here + "A.MON, " + here +
                                           "B.ANS and " + here + "C.TXT: they are as before"});
  EXPECT_EQ(dir.read("B.ANS"), "new B.ANS");
}

TEST(CommitJournal, AJournalAnotherUserCouldHaveWrittenIsNeverActedOn) {
  if (::geteuid() != 0) GTEST_SKIP() << "a journal of another user needs root to make";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  dir.write("ROOTS.CFG", "root's settings");
  // A journal of nobody's that would cut root's file to nothing.
  const UniqueFd planted(::open(kJournalName, O_RDWR | O_CREAT | O_EXCL, 0666));
  ASSERT_TRUE(planted);
  ASSERT_EQ(::fchown(planted.get(), kNobody, kNobody), 0);
  {
    const ChildEnd end = RunInChild(
        [&] {
          if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 98;
          try {
            // Written through the journal's own code, as a killed writer
            // would have left it.
            JournalEntry entry;
            entry.kind = JournalEntry::Kind::Append;
            entry.target = (dir.path() / "ROOTS.CFG").string();
            entry.file = IdAt(entry.target);
            entry.oldLength = entry.cutAt = 0;
            CommitJournal journal(dir.path().string(), {});
            journal.record(entry);
            journal.flush();
          } catch (...) {
            return 97;
          }
          return 0;
        },
        5000);
    ASSERT_EQ(end.status, 0);
  }
  ASSERT_GT(fs::file_size(kJournalName), 0u);
  EXPECT_FALSE(RecoverCommit(dir.path().string()).has_value());
  EXPECT_EQ(FailureOf([] { WriteWholeFile("OTHER.CFG", "x"); }), 75);
  EXPECT_EQ(dir.read("ROOTS.CFG"), "root's settings");
}

TEST(CommitJournal, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root to make";
  TempDir dir;
  fs::create_directory("private");
  ASSERT_EQ(::chmod("private", 0700), 0);
  dir.write("private/SECRET", "root's own");
  fs::create_directory("shared");  // sticky and writable for everyone, as /tmp
  ASSERT_EQ(::chmod("shared", 01777), 0);
  fs::create_directory("open");  // writable for everyone, not sticky
  ASSERT_EQ(::chmod("open", 0777), 0);
  fs::create_directory("nobodys");  // a sticky shared folder of nobody's
  ASSERT_EQ(::chmod("nobodys", 01777), 0);
  ASSERT_EQ(::chown("nobodys", kNobody, kNobody), 0);
  fs::create_directory("group");  // writable for the group, as a board's display folder
  ASSERT_EQ(::chmod("group", 02775), 0);
  fs::create_directory("closed");  // root's, writable for root alone
  ASSERT_EQ(::chmod("closed", 0755), 0);
  const std::string secret = (dir.path() / "private" / "SECRET").string();
  struct Case {
    const char* link;
    uid_t owner;
    bool followed;
  };
  // The kernel's protected_symlinks rule: in a sticky folder writable for
  // everyone, only a link of the writer or of the folder's owner; and for
  // root the same in any folder others may write, group or world.
  const Case cases[] = {
      {"shared/BULL.ANS", kNobody, false},
      {"shared/MINE.ANS", 0, true},
      {"open/BULL.ANS", kNobody, false},
      {"group/BULL.ANS", kNobody, false},
      {"group/MINE.ANS", 0, true},
      {"nobodys/BULL.ANS", kNobody, true},
      {"closed/BULL.ANS", kNobody, true},
  };
  for (const Case& c : cases) {
    dir.write("private/SECRET", "root's own");
    fs::create_symlink(secret, c.link);
    ASSERT_EQ(::lchown(c.link, c.owner, c.owner), 0);
    const std::string folder = fs::path(c.link).parent_path().string();
    const std::string mono = folder + "/BULL.MON";
    const int failure = FailureOf([&] {
      FileSet set(".");
      set.reserve({mono, c.link});
      set.replace(mono).write("display");
      set.replace(c.link).write("display");
      set.commit();
    });
    if (c.followed) {
      EXPECT_EQ(failure, 0) << c.link;
      EXPECT_EQ(dir.read("private/SECRET"), "display") << c.link;
      fs::remove(mono);
    } else {
      EXPECT_EQ(failure, 75) << c.link;
      EXPECT_EQ(dir.read("private/SECRET"), "root's own") << c.link;
      // Refused before any file of the set was made.
      EXPECT_FALSE(fs::exists(mono)) << c.link;
    }
    fs::remove(c.link);
  }
}

TEST(CommitJournal, AclsAndExtendedAttributesGoWithANewFile) {
  TempDir dir;
  dir.write("BULL.ANS", "old");
  const bool haveAcl = std::system("setfacl -m u:nobody:r BULL.ANS 2>/dev/null") == 0;
  const bool haveUser = ::setxattr("BULL.ANS", "user.board", "callers", 7, 0) == 0;
  if (!haveAcl && !haveUser) GTEST_SKIP() << "neither setfacl nor user attributes work on " << dir.path();
  std::string aclBefore(256, '\0');
  const ssize_t aclLength = ::getxattr("BULL.ANS", "system.posix_acl_access", aclBefore.data(), aclBefore.size());
  if (haveAcl) {
    ASSERT_GT(aclLength, 0);
    aclBefore.resize(static_cast<std::size_t>(aclLength));
  }
  WriteWholeFile("BULL.ANS", "new");
  EXPECT_EQ(dir.read("BULL.ANS"), "new");
  if (haveAcl) {
    std::string acl(256, '\0');
    const ssize_t length = ::getxattr("BULL.ANS", "system.posix_acl_access", acl.data(), acl.size());
    ASSERT_GT(length, 0) << "the ACL was dropped";
    acl.resize(static_cast<std::size_t>(length));
    EXPECT_EQ(acl, aclBefore);
  }
  if (haveUser) {
    char value[16] = {};
    EXPECT_EQ(::getxattr("BULL.ANS", "user.board", value, sizeof value), 7);
    EXPECT_EQ(std::string(value), "callers");
  }
}

TEST(CommitJournal, ScratchCopiesNeverGoToTheSharedTemporaryFolder) {
  TempDir dir;
  const SavedEnvironment saved{"TMPDIR"};
  ::setenv("TMPDIR", (dir.path() / "no such folder").c_str(), 1);
  dir.write("BULL.ANS", "old");
  fs::create_hard_link("BULL.ANS", "LINKED.ANS");  // written in place
  WriteWholeFile("BULL.ANS", "new display");
  EXPECT_EQ(dir.read("LINKED.ANS"), "new display");
  EXPECT_FALSE(fs::exists(dir.path() / "no such folder"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
