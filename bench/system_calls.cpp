// What a short generation asks of the kernel, against `boxes -d stone` (a
// program that frames a text too) on the same 30-line text: every system
// call from the start of the program to its exit, the dynamic loader's
// included, as `strace -f -c` counts them. A count does not vary from run
// to run, so one run of each is the figure, and the ratio is placardo's
// count over boxes'. Skipped without strace; without boxes only placardo's
// counts are shown.
//
// Then the everyday case as a whole: the start of the program and a new
// display of a 2 KB bulletin over the old one, its wall time against boxes
// on the same text (the median of paired runs, bench/paired_runs.h; `cat`
// of the text into three files and `sync` of each where boxes is not
// installed) and its system calls.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/bench_displays.h"
#include "bench/paired_runs.h"
#include "bench/run_program.h"

namespace {

namespace fs = std::filesystem;

// The total of `strace -f -c` for a shell command run in `folder`, or -1.
long SystemCalls(const std::string& command, const fs::path& folder) {
  const fs::path counts = folder / "strace.out";
  const std::string line =
      "cd '" + folder.string() + "' && strace -f -c -o strace.out " + command + " > /dev/null 2>&1";
  if (std::system(line.c_str()) != 0) return -1;
  std::ifstream in(counts);
  std::string text;
  long total = -1;
  while (std::getline(in, text)) {
    if (text.find(" total") == std::string::npos) continue;
    std::istringstream fields(text);
    double percent = 0;
    double seconds = 0;
    long usecs = 0;
    fields >> percent >> seconds >> usecs >> total;
  }
  return total;
}

constexpr int kPairs = 21;

// The wall time of a shell command run in `folder`, its output to
// /dev/null; -1 when it fails.
double WallTime(const std::string& command, const fs::path& folder) {
  return bench::TimedChild([&] {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    bench::ExecProgram({"sh", "-c", command}, 0, ::open("/dev/null", O_WRONLY), ::open("/dev/null", O_WRONLY));
  });
}

// Start-up plus a 2 KB bulletin: wall time against the peer, and the
// system calls of the run.
void EverydayCase(const fs::path& folder, const std::string& placardo, bool haveBoxes) {
  long lines = 1;
  for (;; ++lines) {
    bench::WriteBulletin((folder / "DAILY.TXT").c_str(), lines);
    if (fs::file_size(folder / "DAILY.TXT") >= 2048) break;
  }
  const std::string ours = placardo + " generate --style 2 DAILY.TXT";
  const std::string peer = haveBoxes ? "boxes -d stone DAILY.TXT > DAILY.BOX"
                                     : "for f in A M T; do cat DAILY.TXT > DAILY.$f; sync DAILY.$f; done";
  const bench::PairedTimes times =
      bench::RunPaired(kPairs, [&] { return WallTime(ours, folder); }, [&] { return WallTime(peer, folder); });
  std::printf("start-up plus a %ju-byte bulletin (%ld lines), new display over the old one\n",
              static_cast<std::uintmax_t>(fs::file_size(folder / "DAILY.TXT")), lines);
  std::printf("  wall time: placardo %.2f ms   %s %.2f ms   ratio %4.2f x (median of %d pairs)%s\n",
              1000 * bench::Median(times.first), haveBoxes ? "boxes -d stone" : "cat + sync FILE, 3 files",
              1000 * bench::Median(times.second), 1 / times.MedianRatio(), kPairs, times.ok ? "" : "  FAILED");
  std::printf("  system calls: placardo %ld", SystemCalls(ours, folder));
  if (haveBoxes) std::printf("   boxes -d stone %ld", SystemCalls("boxes -d stone DAILY.TXT", folder));
  std::printf("\n");
}

}  // namespace

int main() {
  if (!bench::Installed("strace")) {
    std::printf("system calls: strace is not installed, skipped\n");
    return 0;
  }
  const fs::path folder = fs::temp_directory_path() / ("bbs-bench-calls-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  bench::WriteBulletin((folder / "NEWS.TXT").c_str(), 30);
  const std::string placardo = std::string("'") + PLACARDO_PROGRAM + "'";
  // A board as a SysOp sets it up, with a display already in place.
  const std::string setUp = "cd '" + folder.string() + "' && " + placardo +
                            " config --ansi B.ANS --mono B.MON --text B.TXT > /dev/null && " + placardo +
                            " generate --style 2 NEWS.TXT";
  if (std::system(setUp.c_str()) != 0) {
    std::printf("system calls: placardo could not set up the board, skipped\n");
    fs::remove_all(folder);
    return 1;
  }
  const bool haveBoxes = bench::Installed("boxes");
  const long boxes = haveBoxes ? SystemCalls("boxes -d stone NEWS.TXT", folder) : -1;
  std::printf("system calls of a 30-line generation (strace -f -c, from the start to the exit)\n");
  for (const auto& [what, arguments] :
       {std::pair{"new display over the old one", "generate --style 2 NEWS.TXT"},
        std::pair{"added display", "generate --add --style 2 NEWS.TXT"}}) {
    const long ours = SystemCalls(placardo + " " + arguments, folder);
    std::printf("  %-30s placardo %4ld", what, ours);
    if (haveBoxes)
      std::printf("   boxes -d stone %4ld   ratio %4.2f x", boxes,
                  static_cast<double>(ours) / static_cast<double>(boxes));
    std::printf("\n");
  }
  if (!haveBoxes) std::printf("  boxes is not installed: the comparison with boxes -d stone is skipped\n");
  EverydayCase(folder, placardo, haveBoxes);
  fs::remove_all(folder);
  return 0;
}
