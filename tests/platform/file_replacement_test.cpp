// How files are replaced: owner, group and mode kept, read-only files
// refused, hard links and unwritable folders written in place, links
// followed, terminals refused, sets put in place together, temporary files
// of one shape, and those no live writer holds removed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/failure.h"
#include "platform/files/file_writer.h"
#include "platform/files/temp_files.h"
#include "platform/process/unique_fd.h"
#include "platform/files/write_locks.h"
#include "support/child_run.h"
#include "support/failure_of.h"
#include "support/harness.h"
#include "support/pseudo_terminal.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

struct stat StatOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info;
}

// Adds `bytes` to the end of `path` as a set of its own, the journal in
// `journalFolder`.
void Append(const std::string& path, std::string_view bytes, const std::string& journalFolder = ".") {
  FileSet set(journalFolder);
  set.append(path).write(bytes);
  set.commit();
}

TEST(FileReplacement, ANewFileKeepsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  TempDir dir;
  dir.write("BULL.BBS", "old");
  ASSERT_EQ(::chown("BULL.BBS", kNobody, kNobody), 0);
  ASSERT_EQ(::chmod("BULL.BBS", 0640), 0);
  WriteWholeFile("BULL.BBS", "new");
  const struct stat info = StatOf("BULL.BBS");
  EXPECT_EQ(dir.read("BULL.BBS"), "new");
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_gid, kNobody);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// As a user without root's rights (root may write anything), in a child.
TEST(FileReplacement, WhatAnOrdinaryUserMayAndMayNotReplace) {
  if (::geteuid() != 0) GTEST_SKIP() << "the cases are set up as root for another user";
  TempDir dir;
  fs::create_directory("mine");    // the user's own folder
  fs::create_directory("theirs");  // a folder the user may not write
  ASSERT_EQ(::chown("mine", kNobody, kNobody), 0);
  struct Case {
    const char* path;
    uid_t owner;
    mode_t mode;
    int failure;     // 0: written
    bool sameInode;  // written in place (or refused)
  };
  const Case cases[] = {
      {"mine/READONLY.BBS", kNobody, 0444, 75, true},  // refused, as an added display is
      {"mine/ROOTS.BBS", 0, 0666, 0, true},            // the owner cannot be kept: in place
      {"theirs/SHARED.BBS", kNobody, 0644, 0, true},   // no new file can go beside it
      {"mine/OWN.BBS", kNobody, 0640, 0, false},       // the ordinary case: replaced
  };
  for (const Case& c : cases) {
    dir.write(c.path, "old");
    ASSERT_EQ(::chown(c.path, c.owner, c.owner), 0);
    ASSERT_EQ(::chmod(c.path, c.mode), 0);
    const ino_t before = StatOf(c.path).st_ino;
    for (bool append : {false, true}) {
      const ChildEnd end = RunInChild(
          [&] {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 98;
            // The user's own folder is the program's folder here.
            return FailureOf([&] {
              if (append) {
                Append(c.path, "+more", "mine");
              } else {
                WriteWholeFile(c.path, "new", "mine");
              }
            });
          },
          5000);
      EXPECT_EQ(end.status, c.failure) << c.path << (append ? " added" : " new");
    }
    const struct stat after = StatOf(c.path);
    EXPECT_EQ(dir.read(c.path), c.failure != 0 ? "old" : "new+more") << c.path;
    EXPECT_EQ(after.st_uid, c.owner) << c.path;
    EXPECT_EQ(after.st_mode & 07777, c.mode) << c.path;
    // (A replaced file may get a recycled inode number: only the kept one is checked.)
    if (c.sameInode) {
      EXPECT_EQ(after.st_ino, before) << c.path;
    }
  }
  EXPECT_EQ(Listing("mine"), (std::set<std::string>{"READONLY.BBS", "ROOTS.BBS", "OWN.BBS"}));
}

TEST(FileReplacement, HardLinksAndSymbolicLinksLeadToTheSameFile) {
  TempDir dir;
  dir.write("BULL.BBS", "old");
  fs::create_hard_link("BULL.BBS", "COPY.BBS");
  fs::create_directory("target");
  fs::create_symlink("target/NEW.BBS", "LINK.BBS");  // to a file not made yet
  fs::create_symlink("BULL.BBS", "OLDLINK.BBS");     // to the hard-linked file

  WriteWholeFile("BULL.BBS", "new");
  EXPECT_EQ(dir.read("COPY.BBS"), "new");  // written in place: both names see it
  Append("OLDLINK.BBS", "+more");
  EXPECT_EQ(dir.read("COPY.BBS"), "new+more");
  EXPECT_EQ(fs::hard_link_count("BULL.BBS"), 2u);

  WriteWholeFile("LINK.BBS", "through the link");
  EXPECT_TRUE(fs::is_symlink("LINK.BBS"));
  EXPECT_TRUE(fs::is_symlink("OLDLINK.BBS"));
  EXPECT_EQ(dir.read("target/NEW.BBS"), "through the link");
  EXPECT_EQ(Listing("target"), (std::set<std::string>{"NEW.BBS"}));
  EXPECT_EQ(Listing(dir.path()),
            (std::set<std::string>{"BULL.BBS", "COPY.BBS", "LINK.BBS", "OLDLINK.BBS", "target"}));
}

TEST(FileReplacement, TheProgramsOwnTerminalIsRefusedAnotherIsWritten) {
  PseudoTerminal pseudoTerminal;
  const std::string terminal = pseudoTerminal.terminalPath();
  // Another terminal (a serial line to a caller, say) is a device like
  // /dev/null: written as the bytes come.
  WriteWholeFile(terminal, "raw display");
  EXPECT_EQ(pseudoTerminal.takeOutput(), "raw display");
  // The program's own screen would be garbled.
  const StandardInputOn own(pseudoTerminal.terminalFd());
  EXPECT_EQ(FailureOf([&] { WriteWholeFile(terminal, "raw display"); }), 75);
  EXPECT_EQ(FailureOf([&] { Append(terminal, "raw display"); }), 75);
  EXPECT_EQ(pseudoTerminal.takeOutput(), "");
}

TEST(FileReplacement, StandardOutputIsWrittenAsADevice) {
  // /dev/stdout and the writer of standard output itself, into a pipe and
  // onto a terminal that is not the program's (as the child's own
  // terminal it is refused).
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  UniqueFd readEnd(ends[0]);
  UniqueFd writeEnd(ends[1]);
  const ChildEnd end = RunInChild(
      [&] {
        readEnd.reset();
        ::dup2(writeEnd.get(), STDOUT_FILENO);
        WriteWholeFile("/dev/stdout", "by name;");
        FileSet set(".");
        set.standardOutput().write("by descriptor");
        set.commit();
        return 0;
      },
      5000);
  writeEnd.reset();
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.status, 0);
  std::string piped;
  char buffer[256];
  for (ssize_t got; (got = ::read(readEnd.get(), buffer, sizeof buffer)) > 0;) piped.append(buffer, got);
  EXPECT_EQ(piped, "by name;by descriptor");

  PseudoTerminal pseudoTerminal;
  const ChildEnd onTerminal = RunInChild(
      [&] {
        ::dup2(pseudoTerminal.terminalFd(), STDOUT_FILENO);
        return FailureOf([] {
          FileSet set(".");
          set.standardOutput();
        });
      },
      5000);
  EXPECT_EQ(onTerminal.status, 75);
}

TEST(FileReplacement, ASetIsPutInPlaceWholeOrNotAtAll) {
  // Replaced, added to, and added to after cutting the old end (3 bytes
  // kept of each old file).
  enum Way { kReplace, kAppend, kAppendCutting };
  for (Way way : {kReplace, kAppend, kAppendCutting}) {
    for (bool linkedFirst : {false, true}) {
      TempDir dir;
      dir.write("A.MON", "old mono");
      dir.write("B.BBS", "old ansi");
      if (linkedFirst) fs::create_hard_link("A.MON", "A.LINK");  // written in place
      const auto writeSet = [&] {
        FileSet set(".");
        for (const char* name : {"A.MON", "B.BBS", "C.TXT"}) {
          FileWriter& writer = way == kReplace ? set.replace(name) : set.append(name, way == kAppendCutting ? 3 : -1);
          writer.write(" new");
          // The third file cannot be put in place: its name became a folder.
          if (std::string(name) == "C.TXT" && !fs::exists("C.TXT.CLEAR")) fs::create_directories("C.TXT/inside");
        }
        set.commit();
      };
      EXPECT_NE(FailureOf(writeSet), 0);
      EXPECT_EQ(dir.read("A.MON"), "old mono") << way << linkedFirst;
      EXPECT_EQ(dir.read("B.BBS"), "old ansi") << way << linkedFirst;
      std::set<std::string> expected{"A.MON", "B.BBS", "C.TXT"};
      if (linkedFirst) expected.insert("A.LINK");
      EXPECT_EQ(Listing(dir.path()), expected);

      // Once the way is clear the same set goes in whole.
      fs::remove_all("C.TXT");
      dir.write("C.TXT.CLEAR", "");
      writeSet();
      fs::remove("C.TXT.CLEAR");
      const std::string all = dir.read("A.MON") + "|" + dir.read("B.BBS") + "|" + dir.read("C.TXT");
      EXPECT_EQ(all, way == kReplace ? " new| new| new" : way == kAppend ? "old mono new|old ansi new| new" : "old new|old new| new")
          << linkedFirst;
      if (linkedFirst) {
        EXPECT_EQ(dir.read("A.LINK"), dir.read("A.MON"));
      }
    }
  }
}

// Another program (no writer of ours, so it takes no lock) puts a file of
// its own under the name of a set's file while the set is written: the
// old bytes that the set keeps are never taken from that file, and the
// set fails before any file changes, naming the file. Written in place
// (a hard link elsewhere) and added to after cutting the old end.
TEST(FileReplacement, AFileReplacedByAnotherProgramMeanwhileIsNotTakenForTheOld) {
  enum Way { kInPlace, kAppendCutting };
  for (Way way : {kInPlace, kAppendCutting}) {
    SCOPED_TRACE(way == kInPlace ? "written in place" : "added to, its end cut");
    TempDir dir;
    dir.write("A.MON", "old mono");
    dir.write("B.BBS", "old ansi");
    fs::create_hard_link("B.BBS", "B.LINK");
    dir.write("OTHER", "another program's file");
    const auto replaceMeanwhile = [] { fs::rename("OTHER", "B.BBS"); };
    std::string named;
    int failed = 0;
    try {
          FileSet set(".");
          set.replace("A.MON").write("new mono");
          if (way == kInPlace) {
            set.replace("B.BBS").write("new ansi");
            replaceMeanwhile();
          } else {
            set.reserve({"B.BBS"});
            replaceMeanwhile();
            set.append("B.BBS", 3).write(" more");
          }
          set.commit();
    } catch (const Failure& failure) {
      failed = failure.number();
      named = failure.path();
    }
    EXPECT_EQ(failed, kDeviceIoError);
    EXPECT_EQ(named, "B.BBS");
    EXPECT_EQ(dir.read("A.MON"), "old mono");
    EXPECT_EQ(dir.read("B.LINK"), "old ansi");
    EXPECT_EQ(dir.read("B.BBS"), "another program's file");
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"A.MON", "B.BBS", "B.LINK"}));
  }
}

TEST(FileReplacement, OnlyTemporaryFilesThatNoLiveWriterHoldsAreRemoved) {
  TempDir dir;
  const std::string pid = std::to_string(::getpid());
  // Of our shape, held by a writer at work (its lock, taken here).
  const std::string held = ".BULL.BBS.placardo-" + pid + "-abcdef.tmp";
  // Of our shape and of a process that runs (this one), but held by nobody:
  // its writer ended, whatever the process id says now.
  const std::string left = ".BULL.BBS.borduro-" + pid + "-Abc123.tmp";
  // Not ours: another program's, or of another shape.
  const std::vector<std::string> foreign = {".BULL.BBS.tmp", ".minutes.meeting-2023-agenda.tmp",
                                            ".x.rsync-99999-QWERTY.tmp", ".BULL.BBS.placardo-12-abcde.tmp"};
  for (const std::string& name : foreign) dir.write(name, "theirs");
  dir.write(held, "partial");
  dir.write(left, "partial");
  const UniqueFd holder(::open(held.c_str(), O_RDWR));
  ASSERT_TRUE(holder);
  ASSERT_EQ(AttemptWriteLock(holder.get()), LockAttempt::Taken);

  FileSet set(".");
  set.replace("BULL.BBS").write("new");
  // While it is written the display has one temporary of this process.
  std::set<std::string> during = Listing(dir.path());
  EXPECT_EQ(during.count(left), 0u) << "a file nobody holds stays";
  EXPECT_EQ(during.count(held), 1u) << "a file a live writer holds went";
  for (const std::string& name : foreign) EXPECT_EQ(during.count(name), 1u) << name;
  const std::string prefix = ".BULL.BBS.placardo-" + pid + "-";
  int ours = 0;
  for (const std::string& name : during) {
    if (name == held || name.rfind(prefix, 0) != 0) continue;
    ++ours;
    EXPECT_EQ(name.size(), prefix.size() + 6 + 4) << name;
    EXPECT_TRUE(IsTemporaryName(name)) << name;
  }
  EXPECT_EQ(ours, 1);
  set.commit();
  std::set<std::string> after(foreign.begin(), foreign.end());
  after.insert({"BULL.BBS", held});
  EXPECT_EQ(Listing(dir.path()), after);
}

}  // namespace
