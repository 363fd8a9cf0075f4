// What a short generation asks of the kernel: `placardo generate` of a
// 30-line bulletin as a new display over an existing one, counted with
// `strace -f -c` from the program's start to its exit (the loader's work
// included). The budget is what `boxes -d stone` makes of the same text
// (163 calls on the machine the figure was taken on); a change that asks a
// fact twice, or loads a library generate does not use, goes over it. And
// a folder is opened and listed once per generation, whatever for.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace {

namespace fs = e2e::fs;
using e2e::ShellQuoted;

constexpr long kBudget = 163;

// The leak checker of a sanitized build cannot work under ptrace and fails
// the run at its exit; the calls it would make are not what is counted.
constexpr const char* kNoLeakCheck = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";

// The total of a `strace -c` table, or -1.
long TotalCalls(const std::string& table) {
  std::istringstream lines(table);
  std::string line;
  long total = -1;
  while (std::getline(lines, line)) {
    if (line.find(" total") == std::string::npos) continue;
    std::istringstream fields(line);
    double percent = 0;
    double seconds = 0;
    long usecs = 0;
    fields >> percent >> seconds >> usecs >> total;
  }
  return total;
}

// A board with a 30-line bulletin and a display already in place, for
// strace to watch the next generation.
class SystemCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    if (e2e::RunCommand("command -v strace > /dev/null 2>&1").status != 0)
      GTEST_SKIP() << "strace is not installed";
    ASSERT_TRUE(fs::exists(program_)) << "BBS_BINARY_DIR names the build folder: " << program_;
    std::string text;
    for (int line = 1; line <= 30; ++line) {
      text += "Line " + std::to_string(line) +
              " of the news: the file area is open again, and the doors too.\r\n";
    }
    e2e::WriteBytes(folder() / "NEWS.TXT", text);
    ASSERT_EQ(e2e::RunCommand(here() + placardo() + " config --ansi B.ANS --mono B.MON --text B.TXT").status,
              0);
    ASSERT_EQ(e2e::RunCommand(here() + placardo() + " generate --style 2 NEWS.TXT").status, 0);
  }

  const fs::path& folder() const { return work_.path(); }
  std::string here() const { return "cd " + ShellQuoted(folder().string()) + " && "; }
  std::string placardo() const { return ShellQuoted(program_.string()); }

  // What strace wrote (to a file beside the board) of placardo run in the
  // board with `arguments`.
  std::string traced(const std::string& options, const std::string& arguments) {
    const fs::path out = folder().parent_path() / (folder().filename().string() + ".strace");
    const e2e::CommandResult run =
        e2e::RunCommand(here() + kNoLeakCheck + "strace -f " + options + " -o " + ShellQuoted(out.string()) +
                        " " + placardo() + " " + arguments + " 2>&1");
    const std::string written = e2e::ReadBytes(out);
    fs::remove(out);
    EXPECT_FALSE(written.empty()) << "strace did not run: " << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    return written;
  }

 private:
  fs::path program_ = e2e::BuiltProgram("placardo");
  e2e::WorkFolder work_{"placardo-system-calls"};
};

}  // namespace

TEST_F(SystemCalls, AThirtyLineGenerationStaysWithinItsBudget) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitized build makes calls of its own: the count says nothing";
#endif
  const std::string table = traced("-c", "generate --style 2 NEWS.TXT");
  const long total = TotalCalls(table);
  ASSERT_GT(total, 0) << table;
  EXPECT_LE(total, kBudget) << "a 30-line generation made " << total << " system calls:\n" << table;
}

TEST_F(SystemCalls, AGenerationOpensAndListsItsFolderOnce) {
  // The display paths typed in another case are matched in the listing,
  // and a temporary file left by a killed writer is removed from it. So are
  // the style files of the list: one spelled in another case, one missing.
  const std::string stale = ".B.ANS.placardo-99999-abcdef.tmp";
  e2e::WriteBytes(folder() / stale, "half a display");
  e2e::WriteBytes(folder() / "glow.sty", "");
  e2e::WriteBytes(folder() / "PLSTYLE.CFG", "\"GLOW\"\r\n\"GONE\"\r\n");
  const std::string trace = traced("-e trace=openat,getdents64",
                                   "generate --style 2 --ansi b.ans --mono b.mon --text b.txt NEWS.TXT");
  EXPECT_FALSE(fs::exists(folder() / stale));
  EXPECT_FALSE(fs::exists(folder() / "b.ans")) << "the display went to a new file, not to B.ANS";
  int opened = 0;
  int listings = 0;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("O_DIRECTORY") != std::string::npos &&
        line.find(folder().string() + "\"") != std::string::npos) {
      ++opened;
    }
    // A read of entries that found some: the end of a listing finds none.
    if (line.find("getdents64(") != std::string::npos && line.find(") = 0") == std::string::npos) ++listings;
  }
  EXPECT_EQ(opened, 1) << trace;
  EXPECT_EQ(listings, 1) << trace;
}

TEST_F(SystemCalls, AThirtyLineGenerationFlushesAtThreePointsOneAfterAnother) {
  // The three files' flushes and that of the journal's name in the folder
  // go as one batch, then the journal's, then the folder's after the
  // renames: three waits for the disk where there were six. A kernel that
  // offers no ring in the program's memory flushes one after the other.
  const std::string trace =
      traced("-e trace=fsync,fdatasync,io_uring_setup,io_uring_enter", "generate --style 2 NEWS.TXT");
  const std::size_t setup = trace.find("io_uring_setup(");
  if (setup == std::string::npos ||
      trace.substr(setup, trace.find('\n', setup) - setup).find("= -1") != std::string::npos)
    GTEST_SKIP() << "the kernel flushes one after the other here:\n" << trace;
  std::vector<std::string> points;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    for (const char* call : {"fsync(", "fdatasync(", "io_uring_enter("}) {
      if (line.find(call) != std::string::npos) points.push_back(call);
    }
  }
  EXPECT_EQ(points, (std::vector<std::string>{"io_uring_enter(", "fsync(", "fsync("})) << trace;
}
