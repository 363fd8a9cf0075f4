// Settings and style files that are not regular files, and files larger
// than any settings file, read with a time limit: a reader that blocks or
// spins fails the test instead of hanging it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/process/failure.h"
#include "platform/files/file_reader.h"
#include "platform/process/program_exit.h"
#include "platform/process/signal_events.h"
#include "support/child_run.h"
#include "support/harness.h"
#include "support/pseudo_terminal.h"

namespace {

// The failure number of opening `path` and reading a field, as the child's
// exit status (0: read without failure; 1: a descriptor was left open).
int FailureOfReading(const std::string& path, ReadSource source) {
  const int descriptors = OpenDescriptorCount();
  int number = 0;
  try {
    TextFileReader in(path, source);
    in.readField();
  } catch (const Failure& failure) {
    number = failure.number();
  }
  return OpenDescriptorCount() == descriptors ? number : 1;
}

TEST(SpecialFiles, SettingsAndStyleFilesMustBeRegularFiles) {
  TempDir dir;
  std::filesystem::create_directory("FOLDER.CFG");
  ASSERT_EQ(::mkfifo("PIPE.STY", 0644), 0);
  struct Case {
    const char* path;
    ReadSource source;
  };
  const Case cases[] = {
      {"/dev/zero", ReadSource::RegularFile},  // spun at full speed for ever
      {"PIPE.STY", ReadSource::RegularFile},   // blocked in open for a writer
      {"/dev/null", ReadSource::RegularFile}, {"FOLDER.CFG", ReadSource::RegularFile},
      {"FOLDER.CFG", ReadSource::Stream},
  };
  for (const Case& c : cases) {
    const ChildEnd end = RunInChild([&] { return FailureOfReading(c.path, c.source); }, 2000);
    EXPECT_TRUE(end.ended) << c.path << " still being read after two seconds";
    EXPECT_EQ(end.status, 75) << c.path;
  }
  // A terminal is no bulletin text either: reading it would take the keys.
  const PseudoTerminal terminal;
  const std::string path = terminal.terminalPath();
  const ChildEnd end = RunInChild([&] { return FailureOfReading(path, ReadSource::Stream); }, 2000);
  EXPECT_EQ(end.status, 75) << path;
}

TEST(SpecialFiles, ReadersStopAtTheLimitOfASettingsFile) {
  TempDir dir;
  // One value longer than any settings file, then a second field: the
  // reader keeps 255 characters and never reads as far as the comma.
  dir.write("HUGE.CFG", std::string(static_cast<std::size_t>(kMostSettingsBytes) + 10, 'a') + ",SECOND\r\n");
  TextFileReader in("HUGE.CFG");
  EXPECT_EQ(in.readField(), std::string(255, 'a'));
  try {
    in.readField();
    FAIL() << "read on past the limit";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 62);
  }
  // The bulletin text has no such limit.
  TextFileReader text("HUGE.CFG", ReadSource::Stream);
  text.readField();
  EXPECT_EQ(text.readField(), "SECOND");
}

TEST(SpecialFiles, ABulletinFromAPipeIsReadAndAWaitForItEndsOnASignal) {
  TempDir dir;
  ASSERT_EQ(::mkfifo("TEXT.PIPE", 0644), 0);
  // A writer that gives one line and leaves: the text is that line.
  const pid_t writer = StartChild([] {
    FILE* out = std::fopen("TEXT.PIPE", "w");
    std::fputs("piped line\r\n", out);
    std::fclose(out);
    return 0;
  });
  const ChildEnd read = RunInChild(
      [] {
        TextFileReader in("TEXT.PIPE", ReadSource::Stream);
        return in.readPlainLine() == "piped line" && in.atEnd() ? 0 : 1;
      },
      5000);
  EXPECT_TRUE(read.ended);
  EXPECT_EQ(read.status, 0);
  WaitForChildEnd(writer, 1000);

  // No writer ever comes: the wait ends with the signal, as status 128 + 15.
  // The signal comes once the reader is seen asleep in its wait.
  const ChildEnd waiting = RunInChildAndSignal(
      [] {
        signal_events::Install();
        try {
          TextFileReader in("TEXT.PIPE", ReadSource::Stream);
          ReadyForSignal();
          in.readPlainLine();
          return 1;
        } catch (const ProgramExit& exit) {
          return exit.status;
        }
      },
      1000, SIGTERM);
  EXPECT_TRUE(waiting.ended) << "still waiting for the pipe a second after SIGTERM";
  EXPECT_EQ(waiting.status, 128 + SIGTERM);
}

}  // namespace
