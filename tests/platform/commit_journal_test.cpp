// The journal of a set of files, and what a writer refuses or keeps: a
// journal cut short anywhere (as a power loss may leave it) still leads to
// a whole set; the next start and the next writer say what they finished
// or undid; a link another user planted in a shared folder is not
// followed; ACLs and extended attributes go with a replaced file; scratch
// copies never go to the shared temporary folder.

#include "platform/files/commit_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/process/failure.h"
#include "platform/process/failure_messages.h"
#include "platform/files/file_writer.h"
#include "platform/process/unique_fd.h"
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

// Shows J5 for a torn end (a cut last line is dropped, never damage) and
// J3 (the same files played from any cut).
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
    // The files' flushes go as one batch where the kernel takes one.
    ASSERT_TRUE(writer.toCall([&](const TracedChild::Call& stop) {
      return stop.number == SYS_fdatasync || stop.number == SYS_io_uring_enter;
    }));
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

// A set of two new files, which takes the journal.
void WriteThroughJournal() {
  FileSet set(".");
  set.replace("OTHER.CFG").write("x");
  set.replace("OTHER.STY").write("y");
  set.commit();
}

// The line a step's failure gives on a command line, "" when it succeeds.
std::string FailureWords(const std::function<void()>& step) {
  try {
    step();
    return "";
  } catch (const Failure& failure) {
    return FailureStatement(failure);
  }
}

// A whole journal, with valid checksums, that would cut `target` to nothing
// and says "forward": what a hostile writer would plant.
std::string JournalCutting(const std::string& target) {
  JournalEntry entry;
  entry.kind = JournalEntry::Kind::Append;
  entry.target = target;
  entry.file = IdAt(target);
  return JournalHeaderLine("placardo", 1) + JournalEntryLine(entry) + JournalDirectionLine(CommitWay::Forward);
}

// J4: a journal is read only when it is a regular file with one link, of
// the user who runs, writable by nobody else. Each other kind is left
// alone: nothing in it done, the journal kept, and the words say why, at
// the start and for a writer.
TEST(CommitJournal, AJournalAnotherUserCouldHaveWrittenIsLeftAlone) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    bool needsRoot;
    std::function<void(const std::string& journal)> plant;
    std::string words;
  };
  const std::vector<Case> cases = {
      {"writable by the group", false,
       [](const std::string& journal) { ASSERT_EQ(::chmod(kJournalName, 0660), 0) << journal; },
       "may be written by other users: left alone"},
      {"writable by everyone", false,
       [](const std::string& journal) { ASSERT_EQ(::chmod(kJournalName, 0606), 0) << journal; },
       "may be written by other users: left alone"},
      {"a second hard link", false,
       [](const std::string&) { fs::create_hard_link(kJournalName, "ELSEWHERE"); },
       "has 2 hard links (a journal has one): left alone"},
      {"a symbolic link", false,
       [](const std::string&) {
         fs::rename(kJournalName, "REAL.JNL");
         fs::create_symlink("REAL.JNL", kJournalName);
       },
       "is not a regular file: left alone"},
      {"a FIFO", false,
       [](const std::string&) {
         fs::remove(kJournalName);
         ASSERT_EQ(::mkfifo(kJournalName, 0600), 0);
       },
       "is not a regular file: left alone"},
      {"nobody's", true,
       [](const std::string&) { ASSERT_EQ(::chown(kJournalName, kNobody, kNobody), 0); },
       "belongs to user nobody: left alone"},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && !root) continue;
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    dir.write("ROOTS.CFG", "root's settings");
    const std::string target = (dir.path() / "ROOTS.CFG").string();
    const std::string journal = (dir.path() / kJournalName).string();
    dir.write(kJournalName, JournalCutting(target));
    ASSERT_EQ(::chmod(kJournalName, 0600), 0);
    c.plant(journal);
    const std::string expected = journal + " " + c.words;
    EXPECT_EQ(FailureWords([&] { RecoverCommit(dir.path().string()); }), expected) << c.what;
    EXPECT_EQ(FailureWords(WriteThroughJournal), expected) << c.what;
    EXPECT_EQ(dir.read("ROOTS.CFG"), "root's settings") << c.what;
    EXPECT_FALSE(dir.exists("OTHER.CFG")) << c.what;
    struct stat kept {};
    EXPECT_EQ(::lstat(kJournalName, &kept), 0) << c.what;
  }
}

// J5, J6: a journal that is damaged (a bad line with a whole one after it,
// a record that cannot be ours) or one of whose steps would not fit its
// files is kept and nothing in it done, never "DEVICE I/O ERROR!"; a torn
// last line is dropped as a power loss leaves it.
TEST(CommitJournal, ADamagedOrMisfittingJournalIsKeptAndNothingInItDone) {
  TempDir dir;
  dir.write("A.ANS", "old A and then more");
  dir.write("B.ANS", "old B");
  const std::string here = dir.path().string();
  const std::string a = here + "/A.ANS";
  const std::string b = here + "/B.ANS";
  const std::string journal = here + "/" + kJournalName;
  const auto append = [&](const std::string& target, long long oldLength, long long cutAt, std::string tail) {
    JournalEntry entry;
    entry.kind = JournalEntry::Kind::Append;
    entry.target = target;
    entry.file = IdAt(target);
    entry.oldLength = oldLength;
    entry.cutAt = cutAt;
    entry.tail = std::move(tail);
    return JournalEntryLine(entry);
  };
  const auto overwrite = [&](const std::string& saved, const std::string& scratch) {
    JournalEntry entry;
    entry.kind = JournalEntry::Kind::Overwrite;
    entry.target = b;
    entry.file = IdAt(b);
    entry.oldLength = 5;
    entry.newLength = 5;
    entry.saved = saved;
    entry.scratch = scratch;
    return JournalEntryLine(entry);
  };
  const std::string header = JournalHeaderLine("placardo", 1);
  const std::string cutA = append(a, 5, 5, "");  // undoing cuts A back to "old A"
  std::string badSum = append(b, 3, 3, "");
  badSum[0] = badSum[0] == '0' ? '1' : '0';
  const std::string savedName = here + "/.B.ANS.placardo-1-abcdef.tmp";
  const std::string scratchName = here + "/.B.ANS.placardo-1-ghijkl.tmp";
  const std::string damagedWords = "): nothing in it was done; 'placardo journal undo' puts back what it can, "
                                   "'placardo journal discard' drops it";
  struct Case {
    const char* what;
    std::string text;
    std::string words;  // after the journal's name; empty: played as usual
  };
  const std::vector<Case> cases = {
      {"a bad checksum with a whole line after it", header + badSum + cutA,
       "is damaged at line 2 (a line whose checksum fails" + damagedWords},
      {"a torn last line", header + cutA + badSum, ""},
      {"a last piece without its line end", header + cutA + "0123456789abcdef append", ""},
      {"lengths that cannot be", header + cutA + append(b, 2, 4, ""),
       "is damaged at line 3 (an append whose path or lengths cannot be" + damagedWords},
      {"a kept end that is not what lay between the cut and the end", header + append(b, 5, 2, "x"),
       "is damaged at line 2 (an append whose path or lengths cannot be" + damagedWords},
      {"a copy outside our names", header + overwrite("/etc/passwd", scratchName),
       "is damaged at line 2 (a write in place whose copies are not ours" + damagedWords},
      {"a path with a NUL byte", header + cutA + append(a + std::string(1, '\0') + "/B.ANS", 5, 5, ""),
       "is damaged at line 3 (an append whose path or lengths cannot be" + damagedWords},
      {"no first line", cutA + append(b, 5, 5, ""),
       "is damaged at line 1 (no first line of a journal" + damagedWords},
      {"two first lines", header + header, "is damaged at line 2 (a second first line" + damagedWords},
      {"an append that would make its file longer", header + append(b, 1LL << 40, 1LL << 40, ""),
       "would make " + b + " longer than it was: left alone"},
      {"a saved copy of another length", header + overwrite(savedName, scratchName),
       "names a copy " + savedName + " that has 3 bytes where 5 were recorded: left alone"},
  };
  for (const Case& c : cases) {
    dir.write("A.ANS", "old A and then more");
    dir.write("B.ANS", "old B");
    dir.write(".B.ANS.placardo-1-abcdef.tmp", "abc");
    dir.write(kJournalName, c.text + JournalDirectionLine(CommitWay::Back).substr(0, 5));
    ASSERT_EQ(::chmod(kJournalName, 0600), 0);
    const std::string words = FailureWords([&] { RecoverCommit(here); });
    if (c.words.empty()) {
      EXPECT_EQ(words, "") << c.what;
      EXPECT_EQ(dir.read("A.ANS"), "old A") << c.what;
      EXPECT_FALSE(dir.exists(kJournalName)) << c.what;
      continue;
    }
    EXPECT_EQ(words, journal + " " + c.words) << c.what;
    EXPECT_EQ(dir.read("A.ANS"), "old A and then more") << c.what;
    EXPECT_EQ(dir.read("B.ANS"), "old B") << c.what;
    EXPECT_EQ(fs::file_size(b), 5u) << c.what;
    EXPECT_TRUE(dir.exists(kJournalName)) << c.what;
    // Every start says it again, and so does a writer; never as a device
    // error.
    EXPECT_EQ(FailureWords([&] { RecoverCommit(here); }), journal + " " + c.words) << c.what;
    EXPECT_EQ(FailureOf(WriteThroughJournal), kPathFileAccessError) << c.what;
  }
}

// J3 after a reboot: the crash image's disk came back under another device
// number (loop, LVM, a USB disk found in another order). The journal names
// the file system by its id, so the set is known again and undone, and the
// words say so.
TEST(CommitJournal, ADeviceRenumberedByARebootIsKnownAgain) {
  TempDir dir;
  struct statfs fileSystem {};
  ASSERT_EQ(::statfs(dir.path().c_str(), &fileSystem), 0);
  unsigned int halves[2];
  std::memcpy(halves, &fileSystem.f_fsid, sizeof halves);
  const unsigned long long id = halves[0] | static_cast<unsigned long long>(halves[1]) << 32;
  if (id == 0) GTEST_SKIP() << dir.path() << " has no file system id";
  dir.write("A.ANS", "old A");
  const std::string a = (dir.path() / "A.ANS").string();
  JournalEntry entry;
  entry.kind = JournalEntry::Kind::Append;
  entry.target = a;
  entry.file = IdAt(a);
  entry.file.device += 1000;  // the number the disk had before the reboot
  entry.oldLength = entry.cutAt = 5;
  dir.write(kJournalName, JournalHeaderLine("placardo", 1) + JournalDeviceLine(entry.file.device, id) +
                              JournalEntryLine(entry));
  ASSERT_EQ(::chmod(kJournalName, 0600), 0);
  dir.write("A.ANS", "old A and half of a new");
  const std::optional<CommitRecovery> undone = RecoverCommit(dir.path().string());
  ASSERT_TRUE(undone.has_value());
  EXPECT_EQ(RecoveryLine(*undone), "undid the interrupted writing of " + a + ": it is as before");
  EXPECT_EQ(dir.read("A.ANS"), "old A");
  EXPECT_FALSE(dir.exists(kJournalName));
}

// J4: a journal's file that got a second name while its set was at work
// (a hard link, raced in from a folder of the same disk) holds nothing once
// the set is done, so that putting it back later under the journal's name
// replays no old set.
TEST(CommitJournal, ASecondNameOfADoneJournalHoldsNothingToReplay) {
  TempDir dir;
  dir.write("A.ANS", "old A");
  dir.write("B.ANS", "old B");
  {
    FileSet set(".");
    set.append("A.ANS").write(" more");
    set.append("B.ANS").write(" more");
    fs::create_hard_link(kJournalName, "SAVED");
    set.commit();
  }
  EXPECT_EQ(fs::file_size("SAVED"), 0u);
  fs::rename("SAVED", kJournalName);
  EXPECT_EQ(FailureWords([&] { RecoverCommit(dir.path().string()); }), "");
  EXPECT_EQ(dir.read("A.ANS"), "old A more");
  EXPECT_EQ(dir.read("B.ANS"), "old B more");
}

// A full disk at the journal's first write leaves no journal (it would
// stand in every later writer's way).
TEST(CommitJournal, AFullDiskAtTheFirstWriteLeavesNoJournal) {
  TempDir dir;
  const ChildEnd end = RunInChild(
      [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit {8, 8};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 98;
        return FailureOf([] {
          FileSet set(".");
          set.replace("A.CFG").write("settings");
          set.commit();
        });
      },
      5000);
  ASSERT_TRUE(end.ended);
  EXPECT_EQ(end.status, kDiskFull);
  EXPECT_FALSE(dir.exists(kJournalName));
  EXPECT_FALSE(dir.exists("A.CFG"));
}

// A set of one file replaced whole takes no journal: the temporary file,
// its flush, the rename and the folder's flush are the commit. Written in
// place (a hard-linked settings file), it still takes one. A journal left
// alone in the folder shows which did: only a writer that needs the
// journal meets it.
TEST(CommitJournal, ASetOfOneTakesAJournalOnlyWhereItIsWrittenInPlace) {
  TempDir dir;
  dir.write("PLAIN.CFG", "old");
  dir.write("LINKED.CFG", "old");
  fs::create_hard_link("LINKED.CFG", "OTHER.NAME");
  dir.write(kJournalName, JournalHeaderLine("placardo", 1));
  ASSERT_EQ(::chmod(kJournalName, 0660), 0);
  EXPECT_EQ(FailureOf([] { WriteWholeFile("PLAIN.CFG", "new"); }), 0);
  EXPECT_EQ(FailureOf([] { WriteWholeFile("NEW.CFG", "new"); }), 0);
  EXPECT_EQ(FailureOf([] { WriteWholeFile("LINKED.CFG", "new"); }), kPathFileAccessError);
  EXPECT_EQ(dir.read("PLAIN.CFG"), "new");
  EXPECT_EQ(dir.read("NEW.CFG"), "new");
  EXPECT_EQ(dir.read("LINKED.CFG"), "old");
  fs::remove(kJournalName);
  EXPECT_EQ(FailureOf([] { WriteWholeFile("LINKED.CFG", "new"); }), 0);
  EXPECT_EQ(dir.read("OTHER.NAME"), "new");
}

// J1 for a set of one without a journal: killed before any of its system
// calls, the file is wholly old or wholly new, and no journal is left.
TEST(CommitJournal, ASetOfOneKilledAnywhereIsWholeWithoutAJournal) {
  std::string reason;
  if (!TracingAllowed(reason)) GTEST_SKIP() << reason;
  TempDir dir;
  std::set<std::string> sides;
  for (long stop = 1;; ++stop) {
    dir.write("PLAIN.CFG", "old settings");
    bool ended = false;
    {
      TracedChild writer([] {
        WriteWholeFile("PLAIN.CFG", "new settings, longer");
        return 0;
      });
      TracedChild::Call call;
      for (long n = 0; n < stop && !ended; ++n) ended = !writer.toNextCall(call);
      if (!ended) writer.kill();
    }
    const std::string now = dir.read("PLAIN.CFG");
    EXPECT_TRUE(now == "old settings" || now == "new settings, longer") << "stop " << stop;
    EXPECT_FALSE(dir.exists(kJournalName)) << "stop " << stop;
    sides.insert(now);
    if (ended) break;
  }
  EXPECT_EQ(sides.size(), 2u);
}

// J8: a journal another user's writer is at work on is that writer's
// business: a start of root's in the same shared folder says nothing of it
// and fails nothing, and the writer goes on to its end.
TEST(CommitJournal, AnotherUsersWriterAtWorkIsLeftToIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "a writer of another user needs root to start";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  ChildEvent holding;
  ChildEvent goOn;
  const pid_t writer = StartChild([&] {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 98;
    FileSet set(".");
    set.replace("NOBODYS.ANS").write("nobody's display");
    holding.happened();
    if (!goOn.awaited(10000)) return 97;
    set.commit();
    return 0;
  });
  ASSERT_TRUE(holding.awaited(10000));
  struct stat journal {};
  ASSERT_EQ(::lstat(kJournalName, &journal), 0);
  EXPECT_EQ(journal.st_uid, kNobody);
  EXPECT_EQ(FailureWords([&] { RecoverCommit(dir.path().string()); }), "");
  goOn.happened();
  EXPECT_EQ(WaitForChildEnd(writer, 10000).status, 0);
  EXPECT_EQ(dir.read("NOBODYS.ANS"), "nobody's display");
  EXPECT_FALSE(dir.exists(kJournalName));
}

// J8: in a folder its group may write, the group's writers meet on the
// lock file, which they may open; the journal stays the writer's alone, so
// that no member of the group can write what root's next start plays.
TEST(CommitJournal, GroupWritersMeetOnALockThatIsNotTheJournal) {
  if (::geteuid() != 0) GTEST_SKIP() << "a writer of another user needs root to start";
  TempDir dir;
  ASSERT_EQ(::chown(dir.path().c_str(), 0, kNobody), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 02770), 0);
  ::umask(0);
  FileSet set(".");
  set.replace("BULL.ANS").write("root's display");
  struct stat journal {};
  struct stat lock {};
  ASSERT_EQ(::lstat(kJournalName, &journal), 0);
  ASSERT_EQ(::lstat(kJournalLockName, &lock), 0);
  ::umask(022);
  EXPECT_EQ(journal.st_mode & 07777, 0600u);
  EXPECT_EQ(journal.st_uid, 0u);
  EXPECT_EQ(lock.st_mode & 07777, 0660u);
  EXPECT_EQ(lock.st_gid, kNobody);
  const ChildEnd end = RunInChild(
      [] {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 98;
        if (::open(kJournalName, O_RDWR) >= 0 || errno != EACCES) return 97;
        const UniqueFd held(::open(kJournalLockName, O_RDWR));
        if (!held) return 96;
        return AttemptWriteLock(held.get()) == LockAttempt::HeldByWriter ? 0 : 95;
      },
      5000);
  EXPECT_EQ(end.status, 0);
  set.commit();
  EXPECT_EQ(dir.read("BULL.ANS"), "root's display");
  EXPECT_FALSE(dir.exists(kJournalName));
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
