// Display-file generation throughput: a 1,000,000-line bulletin framed with
// every internal style and with a five-frame external style. Each run is a
// child process, so that its peak resident memory can be read on its own.
// For comparison, the same run times `cat` copying as many bytes as one
// generation writes, and Debian's `boxes` framing the same text (skipped
// when boxes is not installed).

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generator/display_composition.h"
#include "generator/external_styles.h"
#include "generator/internal_styles.h"
#include "generator/make_display.h"
#include "platform/failure.h"
#include "settings/settings_files.h"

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

double Timed(const std::string& command) {
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::uintmax_t SizeOf(const char* name) {
  std::error_code ignored;
  const std::uintmax_t size = std::filesystem::file_size(name, ignored);
  return size == static_cast<std::uintmax_t>(-1) ? 0 : size;
}

void WriteBulletin(const char* name, long lines) {
  std::ofstream out(name, std::ios::binary);
  std::string line;
  for (long i = 0; i < lines; ++i) {
    line = "Line " + std::to_string(i) + " of the bulletin: news for the callers of the board";
    line.resize(20 + static_cast<std::size_t>(i % 50), '.');
    out << line << "\r\n";
  }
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

// A new display of BULL.TXT with the default settings and the Double title
// frame, the banner and footer composed for the kind of style.
DisplayJob NewDisplayJob(const DisplayStyle& style, BannerDecoration decoration) {
  DisplayJob job;
  job.settings = DefaultSettings();
  job.settings.banner = ComposedBanner(job.settings.banner, decoration);
  job.settings.footer = ComposedFooter(job.settings.footer);
  job.bulletinPath = "BULL.TXT";
  job.paths = {"OUT.ANS", "OUT.MON", "OUT.TXT"};
  job.style = style;
  job.mode = WriteMode::New;
  job.title = TitleChoice::Double;
  return job;
}

void Report(const std::string& what, std::uintmax_t bytes, const Measurement& m) {
  std::printf("%-22s %8.1f MB %7.3f s (user %.3f, system %.3f) %8.1f MB/s  peak %5.1f MB%s\n", what.c_str(),
              static_cast<double>(bytes) / 1e6, m.seconds, m.userSeconds, m.systemSeconds,
              static_cast<double>(bytes) / 1e6 / m.seconds, static_cast<double>(m.peakKilobytes) / 1024.0,
              m.ok ? "" : "  FAILED");
}

}  // namespace

int main() {
  char pattern[] = "/tmp/bbs-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const std::filesystem::path directory = pattern;
  std::filesystem::current_path(directory);

  WriteBulletin("BULL.TXT", kLines);
  WriteFiveFrameStyle();
  std::printf("bulletin: %ld lines, %.1f MB\n", kLines, static_cast<double>(SizeOf("BULL.TXT")) / 1e6);

  double slowest = 1e300;
  long peak = 0;
  std::uintmax_t bytesOfSlowest = 0;
  for (int style = 1; style <= kInternalStyleCount; ++style) {
    // Fresh files each time, as for cat below: replacing the previous run's
    // files would add the cost of freeing them.
    const Measurement m = BestOf(kRepeats, [style] {
      for (const char* name : {"OUT.ANS", "OUT.MON", "OUT.TXT"}) std::filesystem::remove(name);
      return InChild(
          [style] { MakeDisplay(NewDisplayJob(InternalStyle{style}, BannerDecoration::Internal)); });
    });
    const std::uintmax_t bytes = SizeOf("OUT.ANS") + SizeOf("OUT.MON") + SizeOf("OUT.TXT");
    Report(InternalStyleLabel(style), bytes, m);
    const double rate = static_cast<double>(bytes) / m.seconds;
    if (rate < slowest) {
      slowest = rate;
      bytesOfSlowest = bytes;
    }
    if (m.peakKilobytes > peak) peak = m.peakKilobytes;
  }
  const Measurement external = BestOf(kRepeats, [] {
    for (const char* name : {"OUT.ANS", "OUT.MON", "OUT.TXT"}) std::filesystem::remove(name);
    return InChild([] { MakeDisplay(NewDisplayJob(ReadStyleFile("FIVE"), BannerDecoration::External)); });
  });
  Report("External, 5 frames", SizeOf("OUT.ANS"), external);
  if (external.peakKilobytes > peak) peak = external.peakKilobytes;

  // cat copying as many bytes as the slowest internal generation wrote.
  {
    std::ofstream out("CAT.IN", std::ios::binary);
    const std::string block(1 << 20, 'c');
    for (std::uintmax_t done = 0; done < bytesOfSlowest; done += block.size()) out << block;
  }
  double catSeconds = 1e300;
  for (int run = 0; run < kRepeats; ++run) {
    std::filesystem::remove("CAT.OUT");
    const double seconds = Timed("cat CAT.IN > CAT.OUT");
    if (seconds > 0 && seconds < catSeconds) catSeconds = seconds;
  }
  const double catRate = static_cast<double>(SizeOf("CAT.OUT")) / catSeconds;
  std::printf("%-22s %8.1f MB %7.3f s %8.1f MB/s\n", "cat", static_cast<double>(SizeOf("CAT.OUT")) / 1e6,
              catSeconds, catRate / 1e6);

  double boxesRate = 0;
  if (Timed("command -v boxes > /dev/null 2>&1") >= 0) {
    // boxes holds its whole input; a tenth of the text keeps the run short.
    WriteBulletin("BOXES.IN", kLines / 10);
    const double seconds = Timed("boxes -d stone BOXES.IN > BOXES.OUT 2>/dev/null");
    if (seconds > 0) {
      boxesRate = static_cast<double>(SizeOf("BOXES.OUT")) / seconds;
      std::printf("%-22s %8.1f MB %7.3f s %8.1f MB/s  (%ld lines)\n", "boxes -d stone",
                  static_cast<double>(SizeOf("BOXES.OUT")) / 1e6, seconds, boxesRate / 1e6, kLines / 10);
    }
  } else {
    std::printf("boxes: not installed, comparison skipped\n");
  }

  std::printf("\nslowest internal style: %.1f MB/s = %.2f x cat%s\n", slowest / 1e6, slowest / catRate,
              slowest * 2 >= catRate ? " (within 2x)" : " (slower than half of cat)");
  if (boxesRate > 0) std::printf("against boxes: %.1f x faster\n", slowest / boxesRate);
  std::printf("peak resident memory of a generation: %.1f MB%s\n", static_cast<double>(peak) / 1024.0,
              peak < 10 * 1024 ? " (below 10 MB)" : " (10 MB or more)");

  std::filesystem::current_path("/");
  std::filesystem::remove_all(directory);
  return 0;
}
