// How files are replaced: owner, group and mode kept, read-only files
// refused, hard links and unwritable folders written in place, links
// followed, terminals refused, sets put in place together, temporary files
// named for their process and the leftovers of ended processes removed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/system/failure.h"
#include "platform/system/file_writer.h"
#include "platform/system/temp_files.h"
#include "platform/system/unique_fd.h"
#include "support/child_run.h"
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

int FailureOf(const std::function<void()>& step) {
  try {
    step();
    return 0;
  } catch (const Failure& failure) {
    return failure.number();
  }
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
            return FailureOf([&] {
              if (append) {
                AppendFileWriter writer(c.path);
                writer.write("+more");
                writer.commit();
              } else {
                WriteWholeFile(c.path, "new");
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
  AppendFileWriter more("OLDLINK.BBS");
  more.write("+more");
  more.commit();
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
  EXPECT_EQ(FailureOf([&] { AppendFileWriter writer(terminal); }), 75);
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
        StandardOutputWriter out;
        out.write("by descriptor");
        out.commit();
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
        try {
          StandardOutputWriter out;
        } catch (const Failure& failure) {
          return failure.number();
        }
        return 0;
      },
      5000);
  EXPECT_EQ(onTerminal.status, 75);
}

TEST(FileReplacement, ASetIsPutInPlaceWholeOrNotAtAll) {
  // Replaced, added to, and added to after cutting the old end.
  enum Way { kReplace, kAppend, kAppendCutting };
  for (Way append : {kReplace, kAppend, kAppendCutting}) {
    for (bool linkedFirst : {false, true}) {
      TempDir dir;
      dir.write("A.MON", "old mono");
      dir.write("B.BBS", "old ansi");
      if (linkedFirst) fs::create_hard_link("A.MON", "A.LINK");  // written in place
      std::unique_ptr<FileWriter> writers[3];
      for (int i = 0; i < 3; ++i) {
        const char* name = i == 0 ? "A.MON" : i == 1 ? "B.BBS" : "C.TXT";
        if (append == kAppendCutting) {
          writers[i] = std::make_unique<AppendFileWriter>(name, 3);
        } else if (append == kAppend) {
          writers[i] = std::make_unique<AppendFileWriter>(name);
        } else {
          writers[i] = std::make_unique<AtomicFileWriter>(name);
        }
        writers[i]->write(" new");
      }
      // The third file cannot be put in place: its name became a folder.
      fs::create_directories("C.TXT/inside");
      EXPECT_NE(FailureOf([&] {
                  CommitTogether({writers[0].get(), writers[1].get(), writers[2].get()});
                }),
                0);
      EXPECT_EQ(dir.read("A.MON"), "old mono") << append << linkedFirst;
      EXPECT_EQ(dir.read("B.BBS"), "old ansi") << append << linkedFirst;
      for (auto& writer : writers) writer.reset();
      std::set<std::string> expected{"A.MON", "B.BBS", "C.TXT"};
      if (linkedFirst) expected.insert("A.LINK");
      EXPECT_EQ(Listing(dir.path()), expected);

      // Once the way is clear the same set goes in whole.
      fs::remove_all("C.TXT");
      if (append == kAppendCutting) {
        AppendFileWriter a("A.MON", 3), b("B.BBS", 3), c("C.TXT", 3);
        for (FileWriter* w :
             {static_cast<FileWriter*>(&a), static_cast<FileWriter*>(&b), static_cast<FileWriter*>(&c)}) {
          w->write(" new");
        }
        CommitTogether({&a, &b, &c});
        EXPECT_EQ(dir.read("A.MON") + "|" + dir.read("B.BBS") + "|" + dir.read("C.TXT"),
                  "old new|old new| new")
            << linkedFirst;
        if (linkedFirst) {
          EXPECT_EQ(dir.read("A.LINK"), "old new");
        }
        continue;
      }
      AtomicFileWriter a("A.MON"), b("B.BBS"), c("C.TXT");
      for (FileWriter* w :
           {static_cast<FileWriter*>(&a), static_cast<FileWriter*>(&b), static_cast<FileWriter*>(&c)}) {
        w->write("new");
      }
      CommitTogether({&a, &b, &c});
      EXPECT_EQ(dir.read("A.MON") + dir.read("B.BBS") + dir.read("C.TXT"), "newnewnew");
    }
  }
}

TEST(FileReplacement, TemporariesNameTheirProcessAndEndedOnesAreRemoved) {
  TempDir dir;
  // A process that has ended: its pid is free.
  const pid_t ended = StartChild([] { return 0; });
  WaitForChildEnd(ended, 1000);
  const std::string mine = ".BULL.BBS." + ProgramName() + "-" + std::to_string(::getpid()) + "-abcdef.tmp";
  const std::string left = ".BULL.BBS.placardo-" + std::to_string(ended) + "-abcdef.tmp";
  const std::string notOurs = ".BULL.BBS.tmp";
  for (const std::string& name : {mine, left, notOurs}) dir.write(name, "partial");

  AtomicFileWriter writer("BULL.BBS");
  writer.write("new");
  // While it is written the display has one temporary of this process.
  std::set<std::string> during = Listing(dir.path());
  EXPECT_EQ(during.count(left), 0u) << "a leftover of an ended process stays";
  EXPECT_EQ(during.size(), 3u);
  for (const std::string& name : during) {
    if (name == mine || name == notOurs) continue;
    const std::string prefix = ".BULL.BBS." + ProgramName() + "-" + std::to_string(::getpid()) + "-";
    EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
    EXPECT_EQ(name.size(), prefix.size() + 6 + 4) << name;
  }
  writer.commit();
  EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"BULL.BBS", mine, notOurs}));
}

}  // namespace
