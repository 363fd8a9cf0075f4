// What a short generation asks of the kernel: `placardo generate` of a
// 30-line bulletin as a new display over an existing one, counted with
// `strace -f -c` from the program's start to its exit (the loader's work
// included). The budget is what `boxes -d stone` makes of the same text
// (163 calls on the machine the figure was taken on); a change that asks a
// fact twice, or loads a library generate does not use, goes over it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/tmux_session.h"

namespace {

namespace fs = e2e::fs;
using e2e::ShellQuoted;

constexpr long kBudget = 163;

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

}  // namespace

TEST(SystemCalls, AThirtyLineGenerationStaysWithinItsBudget) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitized build makes calls of its own: the count says nothing";
#endif
  if (e2e::RunCommand("command -v strace > /dev/null 2>&1").status != 0)
    GTEST_SKIP() << "strace is not installed";
  const fs::path program = e2e::BuiltProgram("placardo");
  ASSERT_TRUE(fs::exists(program)) << "BBS_BINARY_DIR names the build folder: " << program;

  e2e::WorkFolder work("placardo-system-calls");
  const fs::path& folder = work.path();
  std::string text;
  for (int line = 1; line <= 30; ++line) {
    text +=
        "Line " + std::to_string(line) + " of the news: the file area is open again, and the doors too.\r\n";
  }
  e2e::WriteBytes(folder / "NEWS.TXT", text);
  const std::string here = "cd " + ShellQuoted(folder.string()) + " && ";
  const std::string placardo = ShellQuoted(program.string());
  ASSERT_EQ(e2e::RunCommand(here + placardo + " config --ansi B.ANS --mono B.MON --text B.TXT").status, 0);
  // The display that the counted one replaces.
  ASSERT_EQ(e2e::RunCommand(here + placardo + " generate --style 2 NEWS.TXT").status, 0);

  const fs::path counts = folder.parent_path() / (folder.filename().string() + ".strace");
  const e2e::CommandResult traced = e2e::RunCommand(here + "strace -f -c -o " + ShellQuoted(counts.string()) +
                                                    " " + placardo + " generate --style 2 NEWS.TXT 2>&1");
  const std::string table = e2e::ReadBytes(counts);
  fs::remove(counts);
  if (traced.status != 0 && table.empty()) GTEST_SKIP() << "strace cannot trace here: " << traced.output;
  ASSERT_EQ(traced.status, 0) << traced.output;
  const long total = TotalCalls(table);
  ASSERT_GT(total, 0) << table;
  EXPECT_LE(total, kBudget) << "a 30-line generation made " << total << " system calls:\n" << table;
}
