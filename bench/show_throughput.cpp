// `placardo show` against the converters it is measured by: the ANSI
// display of a 1,000,000-line bulletin (the Double style) through the real
// program and through `iconv -f CP437 -t UTF-8` (and `cat`), each writing
// to /dev/null in a UTF-8 locale, as the median of paired, alternating runs
// (bench/paired_runs.h), and the instructions callgrind counts for show and
// cat on it. Google Benchmarks of the terminal view alone (at every level
// of vector instructions the processor has, on this display and on art
// whose sequences each stand once) and of the caller's screen with its web
// page follow.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_displays.h"
#include "bench/callgrind_count.h"
#include "bench/paired_runs.h"
#include "bench/run_program.h"
#include "viewer/caller_screen.h"
#include "viewer/display_web_page.h"
#include "platform/terminal/locale_glyphs.h"
#include "platform/text/vector_instructions.h"
#include "viewer/terminal_view.h"

namespace {

constexpr long kLines = 1000000;
constexpr int kPairs = 11;

double Run(std::vector<std::string> arguments) { return bench::RunIntoNull(std::move(arguments), true); }

void Compare(const char* name, const std::vector<std::string>& other, const char* goal) {
  const bench::PairedTimes times = bench::RunPaired(
      kPairs,
      [] {
        return Run({PLACARDO_PROGRAM, "show", "OUT.ANS"});
      },
      [&] { return Run(other); });
  const double show = bench::Median(times.first);
  const double peer = bench::Median(times.second);
  std::printf("%-28s show %7.1f ms  %-5s %7.1f ms  show takes %.2f x its time (ratio of medians %.2f; goal: %s)%s\n",
              name, show * 1e3, other.front().c_str(), peer * 1e3, 1 / times.MedianRatio(), show / peer, goal,
              times.ok ? "" : "  FAILED");
}

std::string g_display;  // the display file's bytes, for the benchmarks below
std::string g_art;      // a display of sequences that each stand once

// Art as drawing programs save it, 32 MB of it: blocks and shades between
// cursor moves and colours, each with its own numbers, and a row's end now
// and then, all at random.
std::string ArtMadeAtRandom() {
  std::string art;
  unsigned roll = 1;
  const auto next = [&roll](unsigned below) {
    roll = roll * 1103515245u + 12345u;
    return (roll >> 8) % below;
  };
  const char shades[] = "\xDB\xDC\xDF\xB0\xB1\xB2 A";
  while (art.size() < 32 * 1000 * 1000) {
    const unsigned kind = next(20);
    if (kind < 6) {
      art += "\x1b[" + std::to_string(1 + next(79)) + "C";
    } else if (kind < 12) {
      art += "\x1b[" + std::to_string(next(2)) + ";" + std::to_string(30 + next(8)) + ";" +
             std::to_string(40 + next(8)) + "m";
    } else if (kind < 13) {
      art += "\r\n";
    } else {
      for (unsigned count = 1 + next(12); count > 0; --count) art += shades[next(8)];
    }
  }
  return art;
}

// The terminal view of `display` in pieces of 64 KB, at the VectorLevel of
// state.range(0).
void ViewInPieces(benchmark::State& state, const std::string& display) {
  const auto vector = static_cast<VectorLevel>(state.range(0));
  if (!VectorLevelAvailable(vector)) {
    state.SkipWithError("this processor lacks these instructions");
    return;
  }
  const VectorLevelOverride level(vector);
  state.SetLabel(VectorLevelName(vector));
  const std::array<std::string, 256> glyphs = Cp437GlyphsIn("UTF-8");
  constexpr std::size_t kPiece = 64 * 1024;
  for (auto _ : state) {
    TerminalView view(glyphs);
    for (std::size_t at = 0; at < display.size(); at += kPiece) {
      view.feed(std::string_view(display).substr(at, kPiece));
      benchmark::DoNotOptimize(view.output().data());
      view.clearOutput();
    }
    view.finish();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(display.size()));
}

// Every vector level, in milliseconds.
void AtEveryLevel(benchmark::internal::Benchmark* run) {
  for (const VectorLevel level : {VectorLevel::Scalar, VectorLevel::Sse2, VectorLevel::Avx2}) {
    run->Arg(static_cast<int>(level));
  }
  run->Unit(benchmark::kMillisecond);
}

void BM_TerminalView(benchmark::State& state) { ViewInPieces(state, g_display); }
BENCHMARK(BM_TerminalView)->Apply(AtEveryLevel);

void BM_TerminalViewOfArt(benchmark::State& state) { ViewInPieces(state, g_art); }
BENCHMARK(BM_TerminalViewOfArt)->Apply(AtEveryLevel);

// The first 10,000 rows: a page is for displays of a screenful or a few.
void BM_WebPage(benchmark::State& state) {
  std::size_t end = 0;
  for (int row = 0; row < 10000 && end != std::string::npos; ++row) end = g_display.find('\n', end + 1);
  const std::string display = g_display.substr(0, end);
  for (auto _ : state) {
    CallerScreen screen;
    screen.showFile(display);
    std::size_t size = 0;
    WriteDisplayWebPage(screen, "OUT.ANS", [&](std::string_view piece) { size += piece.size(); });
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(display.size()));
}
BENCHMARK(BM_WebPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path directory = bench::EnterFolderWithDoubleDisplay("/tmp/bbs-bench-show-XXXXXX", kLines);
  if (directory.empty()) return 1;
  std::printf("median of %d paired runs, each writing to /dev/null:\n", kPairs);
  if (bench::Installed("iconv")) {
    Compare("against iconv -f CP437", {"iconv", "-f", "CP437", "-t", "UTF-8", "OUT.ANS"}, "at most 0.5 x");
  } else {
    std::printf("iconv: not installed, comparison skipped\n");
  }
  Compare("against cat", {"cat", "OUT.ANS"}, "at most 3 x");
  if (bench::Installed("valgrind")) {
    // Each program itself under valgrind (a shell around it would be counted
    // instead), in the UTF-8 locale of the timed runs.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    const long long ours = bench::CallgrindInstructions(std::string(PLACARDO_PROGRAM) + " show OUT.ANS", directory);
    const long long cat = bench::CallgrindInstructions("cat OUT.ANS", directory);
    std::printf("user instructions (callgrind): show %.1f per bulletin line; cat %.1f (its copy is the kernel's)\n",
                static_cast<double>(ours) / kLines, static_cast<double>(cat) / kLines);
  } else {
    std::printf("instructions: valgrind is not installed, count skipped\n");
  }
  std::printf("\n");

  std::ifstream in("OUT.ANS", std::ios::binary);
  g_display.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  g_art = ArtMadeAtRandom();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::filesystem::current_path("/");
  std::filesystem::remove_all(directory);
  return 0;
}
