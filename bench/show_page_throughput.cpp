// `placardo show --html` against `aha`, the peer that makes a web page of an
// ANSI file: the ANSI display of a 1,000,000-line bulletin (the Double
// style), each program reading the file and writing its page to /dev/null,
// as the median of paired, alternating runs (bench/paired_runs.h), with the
// peak memory of one run of each.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_displays.h"
#include "bench/paired_runs.h"
#include "bench/run_program.h"

namespace {

constexpr long kLines = 1000000;
constexpr int kPairs = 7;

double Run(std::vector<std::string> arguments) { return bench::RunIntoNull(std::move(arguments)); }

// The peak memory of one run, in megabytes.
double PeakMegabytes(std::vector<std::string> arguments) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0) ::_exit(126);
    bench::ExecProgram(std::move(arguments), null, null, null);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main() {
  const std::filesystem::path directory = bench::EnterFolderWithDoubleDisplay("/tmp/bbs-bench-page-XXXXXX", kLines);
  if (directory.empty()) return 1;
  const std::vector<std::string> show = {PLACARDO_PROGRAM, "show", "--html", "OUT.ANS"};
  if (bench::Installed("aha")) {
    const std::vector<std::string> aha = {"aha", "-f", "OUT.ANS"};
    const bench::PairedTimes times = bench::RunPaired(kPairs, [&] { return Run(show); }, [&] { return Run(aha); });
    const double ours = bench::Median(times.first);
    const double peer = bench::Median(times.second);
    std::printf("median of %d paired runs: show --html %7.1f ms  aha %7.1f ms  show takes %.2f x its time%s\n",
                kPairs, ours * 1e3, peer * 1e3, 1 / times.MedianRatio(), times.ok ? "" : "  FAILED");
    std::printf("peak memory: show --html %.1f MB  aha %.1f MB\n", PeakMegabytes(show), PeakMegabytes(aha));
  } else {
    std::printf("aha: not installed, comparison skipped (apt-get install aha)\n");
    std::printf("peak memory: show --html %.1f MB\n", PeakMegabytes(show));
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(directory);
  return 0;
}
