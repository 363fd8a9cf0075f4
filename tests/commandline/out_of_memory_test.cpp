// placardo's command lines when memory runs out: a failure like any other,
// told in one line with exit status 1, every file as it was; never an
// abort. This test program's operator new can be told to refuse one of the
// large blocks (buffers of files, copies of displays) a command asks for.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "run_placardo.h"
#include "support/harness.h"
#include "support/pseudo_terminal.h"
#include "support/replaced_operator_new.h"

namespace {

constexpr std::size_t kLargeBlock = 16 * 1024;

std::atomic<bool> armed{false};
std::atomic<int> largeBlocksLeft{0};  // granted before the one refused
std::atomic<int> refusals{0};

}  // namespace

void* TestAllocate(std::size_t size) {
  if (armed && size >= kLargeBlock && largeBlocksLeft-- <= 0) {
    armed = false;
    ++refusals;
    throw std::bad_alloc();
  }
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  return block;
}

void TestRelease(void* block) noexcept { std::free(block); }

namespace {

// The command line run with its large block number `granted` + 1 refused.
CommandRun RunShortOfMemory(const std::vector<std::string>& args, int granted) {
  refusals = 0;
  largeBlocksLeft = granted;
  armed = true;
  CommandRun run = RunInProcess(args);
  armed = false;
  return run;
}

std::map<std::string, std::string> EveryFile(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    const std::string name = std::filesystem::relative(entry.path(), dir.path()).string();
    files[name] = entry.is_regular_file() ? dir.read(name) : "<dir>";
  }
  return files;
}

}  // namespace

TEST(OutOfMemory, AGenerationShortOfMemoryAnywhereIsToldAndChangesNoFile) {
  TempDir dir{TempPlace::Memory};
  std::string news;
  for (int line = 0; line < 2000; ++line) news += "Line " + std::to_string(line) + " of the news\r\n";
  dir.write("NEWS.TXT", news);
  // The settings files and an old display set, as a first run leaves them.
  const std::vector<std::string> first = {"generate", "--style", "5",      "--ansi", "B.ANS",
                                          "--mono",   "B.MON",   "--text", "B.TXT",  "NEWS.TXT"};
  ASSERT_EQ(RunInProcess(first).status, 0);

  for (const bool added : {false, true}) {
    std::vector<std::string> args = first;
    if (added) args.insert(args.begin() + 1, "--add");
    const auto before = EveryFile(dir);
    int granted = 0;
    for (;; ++granted) {
      SCOPED_TRACE((added ? "added, " : "new, ") + std::to_string(granted) + " large blocks granted");
      const CommandRun run = RunShortOfMemory(args, granted);
      if (refusals == 0) break;  // every large block the command needs granted
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "placardo: NEWS.TXT: OUT OF MEMORY!!!\n");
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(EveryFile(dir), before);
    }
    EXPECT_GT(granted, 3) << "the settings files and the display files ask for large blocks";
  }
}

// Told under the name every other message gives "-".
TEST(OutOfMemory, AGenerationFromStandardInputNamesIt) {
  TempDir dir{TempPlace::Memory};
  dir.write("NEWS.TXT", "Line 1 of the news\r\n");
  const int text = ::open("NEWS.TXT", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(text, 0);
  CommandRun run;
  {
    const StandardInputOn input(text);
    run = RunShortOfMemory(
        {"generate", "--style", "5", "--ansi", "B.ANS", "--mono", "B.MON", "--text", "B.TXT", "-"}, 0);
  }
  ::close(text);
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "placardo: standard input: OUT OF MEMORY!!!\n");
}

TEST(OutOfMemory, ShowTellsTheFileAndGoesOnWithTheNext) {
  TempDir dir{TempPlace::Memory};
  dir.write("ONE.ANS", "one\r\n");
  dir.write("TWO.ANS", "two\r\n");
  const CommandRun run = RunShortOfMemory({"show", "ONE.ANS", "TWO.ANS"}, 0);
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "placardo: ONE.ANS: OUT OF MEMORY!!!\n");
  EXPECT_NE(run.out.find("two"), std::string::npos);
  EXPECT_EQ(run.out.find("one"), std::string::npos);
}
