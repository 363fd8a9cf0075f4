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
#include <set>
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

const std::set<std::string> kShortOfMemoryLines = {
    "placardo: NEWS.TXT: OUT OF MEMORY!!!\n", "placardo: B.ANS: OUT OF MEMORY!!!\n",
    "placardo: B.MON: OUT OF MEMORY!!!\n", "placardo: B.TXT: OUT OF MEMORY!!!\n"};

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
      // The file the memory was wanted for: a display file's buffers, or
      // the generation as a whole, told under its text.
      EXPECT_TRUE(kShortOfMemoryLines.contains(run.err)) << run.err;
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(EveryFile(dir), before);
    }
    EXPECT_GT(granted, 3) << "the settings files and the display files ask for large blocks";
  }
}

// Told under the name every other message gives "-", where the memory
// was not wanted for a display file of its own.
TEST(OutOfMemory, AGenerationFromStandardInputNamesIt) {
  TempDir dir{TempPlace::Memory};
  // Longer than a reader's first buffer.
  std::string news;
  for (int line = 0; line < 2000; ++line) news += "Line " + std::to_string(line) + " of the news\r\n";
  dir.write("NEWS.TXT", news);
  const std::vector<std::string> args = {"generate", "--style", "5",      "--ansi", "B.ANS",
                                         "--mono",   "B.MON",   "--text", "B.TXT"};
  // The settings files made first, so that only the generation's own
  // blocks are refused below.
  std::vector<std::string> fromFile = args;
  fromFile.push_back("NEWS.TXT");
  ASSERT_EQ(RunInProcess(fromFile).status, 0);
  std::vector<std::string> fromInput = args;
  fromInput.push_back("-");
  std::set<std::string> told;
  for (int granted = 0;; ++granted) {
    SCOPED_TRACE(std::to_string(granted) + " large blocks granted");
    const int text = ::open("NEWS.TXT", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(text, 0);
    CommandRun run;
    {
      const StandardInputOn input(text);
      run = RunShortOfMemory(fromInput, granted);
    }
    ::close(text);
    if (refusals == 0) break;
    EXPECT_EQ(run.status, 1);
    told.insert(run.err);
  }
  std::set<std::string> expected = {"placardo: standard input: OUT OF MEMORY!!!\n"};
  for (const char* display : {"B.ANS", "B.MON", "B.TXT"}) {
    expected.insert(std::string("placardo: ") + display + ": OUT OF MEMORY!!!\n");
  }
  EXPECT_EQ(told, expected);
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

// Under an address-space limit (`ulimit -v`, a systemd MemoryMax) the first
// thing that fails may be the growth of a display file's buffer, or any
// allocation after it: told as memory, naming the file, with the files as
// they were; never a device error.
TEST(OutOfMemory, AnAddressSpaceLimitIsToldAsMemoryWithTheFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than any limit here";
#else
  TempDir dir;
  std::string news;
  // More than a display file's first buffer holds, so that it grows.
  for (int line = 0; line < 40000; ++line)
    news += "Line " + std::to_string(line) + " of the news, a long one\r\n";
  dir.write("NEWS.TXT", news);
  const std::string generate = "placardo generate --style 5 --ansi B.ANS --mono B.MON --text B.TXT NEWS.TXT";
  ASSERT_EQ(RunScript(generate, dir.path()).status, 0);
  const auto whole = EveryFile(dir);
  std::set<std::string> told;
  for (int megabytes = 8; megabytes <= 40; megabytes += 2) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    const CommandRun run =
        RunScript("ulimit -v " + std::to_string(megabytes * 1024) + " && " + generate, dir.path());
    if (run.status == 0) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(kShortOfMemoryLines.contains(run.err)) << run.err;
      told.insert(run.err);
    }
    // The same text again: whole old files or whole new ones are the same bytes.
    EXPECT_EQ(EveryFile(dir), whole);
  }
  EXPECT_FALSE(told.empty()) << "no limit was short enough";
#endif
}
