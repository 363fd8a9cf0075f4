// Display-file generation throughput: a 1,000,000-line bulletin framed with
// every internal style and with a five-frame external style. Each run is a
// child process, so that its peak resident memory can be read on its own.
// For comparison, `cat` and Debian's `boxes` (skipped when it is not
// installed) process the same bulletin text as placardo: their time per
// input line against placardo's, as the median of paired, alternating runs
// (bench/paired_runs.h).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_displays.h"
#include "bench/paired_runs.h"
#include "bench/run_program.h"
#include "generator/external_styles.h"
#include "generator/internal_styles.h"
#include "generator/make_display.h"
#include "platform/process/failure.h"
#include "platform/process/unique_fd.h"

namespace {

constexpr long kLines = 1000000;

struct Measurement {
  double seconds = 0;
  long peakKilobytes = 0;
  double userSeconds = 0;
  double systemSeconds = 0;
  bool ok = false;
};

using Clock = std::chrono::steady_clock;

// Runs `work` in a child; its wall time and peak resident set size.
template <typename Work>
Measurement InChild(Work work) {
  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      work();
    } catch (const Failure& failure) {
      std::fprintf(stderr, "failure %d: %s\n", failure.number(), failure.what());
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  Measurement m;
  m.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  m.peakKilobytes = usage.ru_maxrss;
  m.userSeconds =
      static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
  m.systemSeconds =
      static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
  m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return m;
}

// Each figure is the best of a few runs: the machine may be busy with other
// work, and the best run is the one least disturbed by it.
constexpr int kRepeats = 3;

template <typename Run>
Measurement BestOf(int runs, Run run) {
  Measurement best;
  for (int i = 0; i < runs; ++i) {
    const Measurement m = run();
    if (i == 0 || (m.ok && m.seconds < best.seconds)) best = m;
  }
  return best;
}

std::uintmax_t SizeOf(const char* name) {
  std::error_code ignored;
  const std::uintmax_t size = std::filesystem::file_size(name, ignored);
  return size == static_cast<std::uintmax_t>(-1) ? 0 : size;
}

void WriteFiveFrameStyle() {
  std::ofstream out("FIVE.STY", std::ios::binary);
  const std::string colour = "\x1b[0;1;37;44m";
  const auto field = [&](const std::string& text) { out << '"' << text << "\"\r\n"; };
  out << "5\r\n";
  for (int k = 1; k <= 5; ++k) {
    const std::size_t run = static_cast<std::size_t>(79 - 2 * k);
    field(colour + "\xC9" + colour + std::string(run, '\xCD') + colour + "\xBB");
    field(colour + "\xBA");
    field(colour + "\xBA");
    field(colour + "\xC8" + colour + std::string(run, '\xCD') + colour + "\xBC");
    if (k == 1) field("\x1b[0;1;33;44m");
  }
}

void Report(const std::string& what, std::uintmax_t bytes, const Measurement& m) {
  std::printf("%-22s %8.1f MB %7.3f s (user %.3f, system %.3f) %8.1f MB/s  peak %5.1f MB%s\n", what.c_str(),
              static_cast<double>(bytes) / 1e6, m.seconds, m.userSeconds, m.systemSeconds,
              static_cast<double>(bytes) / 1e6 / m.seconds, static_cast<double>(m.peakKilobytes) / 1024.0,
              m.ok ? "" : "  FAILED");
}

// One generation from `bulletin` into fresh display files (as for the other
// programs below: replacing the previous run's files would add the cost of
// freeing them). Style 0 is the five-frame external style.
constexpr int kExternal = 0;

Measurement Generate(int style, const char* bulletin) {
  for (const char* name : {"OUT.ANS", "OUT.MON", "OUT.TXT"}) std::filesystem::remove(name);
  return InChild([style, bulletin] {
    if (style == kExternal) {
      MakeDisplay(bench::NewDisplayJob(ReadStyleFile("FIVE.STY"), bulletin));
    } else {
      MakeDisplay(bench::NewDisplayJob(InternalStyle{style}, bulletin));
    }
  });
}

// Another program reading `input` and writing a fresh `output`, in a child
// like a generation. A generation's files are on the disk (fsync) before it
// ends; so that both do the same work, the other program's output is
// flushed to the disk too before its run counts as done.
Measurement RunProgram(std::vector<std::string> arguments, const char* input, const char* output) {
  std::filesystem::remove(output);
  return InChild([&] {
    const UniqueFd in(::open(input, O_RDONLY));
    const UniqueFd out(::open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644));
    const UniqueFd null(::open("/dev/null", O_WRONLY));
    if (!in || !out || !null) ::_exit(126);
    const pid_t program = ::fork();
    if (program == 0) bench::ExecProgram(std::move(arguments), in.get(), out.get(), null.get());
    int status = 0;
    if (program < 0 || ::waitpid(program, &status, 0) != program) ::_exit(126);
    if (::fsync(out.get()) != 0) ::_exit(126);
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
  });
}

double SecondsOf(const Measurement& m) { return m.ok ? m.seconds : -1; }

// Pairs of runs per comparison, and the lines of the text given to boxes,
// which holds its whole input and is slow: a tenth of the bulletin keeps
// its runs short.
constexpr int kPairs = 5;
constexpr long kBoxesLines = kLines / 10;

}  // namespace

int main() {
  char pattern[] = "/tmp/bbs-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const std::filesystem::path directory = pattern;
  std::filesystem::current_path(directory);

  bench::WriteBulletin("BULL.TXT", kLines);
  WriteFiveFrameStyle();
  std::printf("bulletin: %ld lines, %.1f MB\n", kLines, static_cast<double>(SizeOf("BULL.TXT")) / 1e6);

  long peak = 0;
  for (int style = 1; style <= kInternalStyleCount; ++style) {
    const Measurement m = BestOf(kRepeats, [style] { return Generate(style, "BULL.TXT"); });
    Report(InternalStyleLabel(style), SizeOf("OUT.ANS") + SizeOf("OUT.MON") + SizeOf("OUT.TXT"), m);
    if (m.peakKilobytes > peak) peak = m.peakKilobytes;
  }
  const Measurement external = BestOf(kRepeats, [] { return Generate(kExternal, "BULL.TXT"); });
  Report("External, 5 frames", SizeOf("OUT.ANS"), external);
  if (external.peakKilobytes > peak) peak = external.peakKilobytes;
  std::printf("peak resident memory of a generation: %.1f MB%s\n", static_cast<double>(peak) / 1024.0,
              peak < 10 * 1024 ? " (below 10 MB)" : " (10 MB or more)");

  // The same text through cat and boxes: time per input line, and the
  // median of the paired ratios.
  const bool haveBoxes = bench::Installed("boxes");
  if (haveBoxes) bench::WriteBulletin("BOXES.IN", kBoxesLines);
  std::printf(
      "\nthe same text, time per input line (median of %d paired runs; cat on the %ld lines, "
      "boxes -d stone on the first %ld)\n",
      kPairs, kLines, kBoxesLines);
  std::printf("%-22s %12s %12s %9s %12s %12s %9s\n", "", "placardo", "cat", "vs cat", "placardo", "boxes",
              "vs boxes");
  std::vector<std::pair<double, std::string>> catRatios;
  std::vector<std::pair<double, std::string>> boxesRatios;
  const auto perLine = [](const std::vector<double>& seconds, long lines) {
    return bench::Median(seconds) / static_cast<double>(lines) * 1e9;
  };
  for (int style = 1; style <= kInternalStyleCount + 1; ++style) {
    const int which = style <= kInternalStyleCount ? style : kExternal;
    const std::string label = which == kExternal ? "External, 5 frames" : InternalStyleLabel(which);
    // The menu label pads the name to a column; the summary needs it plain.
    std::string name;
    for (const char c : label)
      if (c != ' ' || name.empty() || name.back() != ' ') name += c;
    const bench::PairedTimes againstCat = bench::RunPaired(
        kPairs, [] { return SecondsOf(RunProgram({"cat"}, "BULL.TXT", "PEER.OUT")); },
        [which] { return SecondsOf(Generate(which, "BULL.TXT")); });
    std::printf("%-22s %9.0f ns %9.0f ns %7.1f x", label.c_str(), perLine(againstCat.second, kLines),
                perLine(againstCat.first, kLines), againstCat.MedianRatio());
    catRatios.emplace_back(againstCat.MedianRatio(), name);
    if (haveBoxes) {
      const bench::PairedTimes againstBoxes = bench::RunPaired(
          kPairs, [which] { return SecondsOf(Generate(which, "BOXES.IN")); },
          [] {
            return SecondsOf(RunProgram({"boxes", "-d", "stone"}, "BOXES.IN", "PEER.OUT"));
          });
      std::printf(" %9.0f ns %9.0f ns %7.1f x%s", perLine(againstBoxes.first, kBoxesLines),
                  perLine(againstBoxes.second, kBoxesLines), againstBoxes.MedianRatio(),
                  againstBoxes.ok ? "" : "  FAILED");
      boxesRatios.emplace_back(againstBoxes.MedianRatio(), name);
    }
    std::printf("%s\n", againstCat.ok ? "" : "  FAILED");
  }
  std::sort(catRatios.begin(), catRatios.end());
  std::printf("\nagainst cat: placardo takes %.1f x (%s) to %.1f x (%s) the time of cat per line\n",
              catRatios.front().first, catRatios.front().second.c_str(), catRatios.back().first,
              catRatios.back().second.c_str());
  if (haveBoxes) {
    std::sort(boxesRatios.begin(), boxesRatios.end());
    std::printf("against boxes: placardo is %.1f x (%s) to %.1f x (%s) faster per line\n",
                boxesRatios.front().first, boxesRatios.front().second.c_str(), boxesRatios.back().first,
                boxesRatios.back().second.c_str());
  } else {
    std::printf("boxes: not installed, comparison skipped\n");
  }

  std::filesystem::current_path("/");
  std::filesystem::remove_all(directory);
  return 0;
}
