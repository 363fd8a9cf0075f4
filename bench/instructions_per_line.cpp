// User instructions per line of a new display of the 1,000,000-line
// benchmark bulletin (bench_displays.h) in the Thick style, as valgrind's
// callgrind counts them: every instruction the program runs in user space,
// on all its threads, from its start to its exit (the dynamic loader's
// included). A count does not depend on the machine's load, so one run is
// the figure. For comparison, `cat` copying the three display files it
// made, counted the same way. Skipped without valgrind.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_displays.h"
#include "bench/callgrind_count.h"
#include "bench/run_program.h"

namespace {

namespace fs = std::filesystem;

constexpr long kLines = 1000000;

}  // namespace

int main() {
  if (!bench::Installed("valgrind")) {
    std::printf("instructions per line: valgrind is not installed, skipped\n");
    return 0;
  }
  const fs::path folder = fs::temp_directory_path() / ("bbs-bench-instructions-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  bench::WriteBulletin((folder / "BULL.TXT").c_str(), kLines);
  const std::string placardo = std::string("'") + PLACARDO_PROGRAM + "'";
  const std::string generate = placardo + " generate --style thick --ansi OUT.ANS --mono OUT.MON --text OUT.TXT BULL.TXT";
  // The first run writes the settings files; the counted one replaces its display.
  if (std::system(("cd '" + folder.string() + "' && " + generate + " > /dev/null 2>&1").c_str()) != 0) {
    std::printf("instructions per line: placardo could not make the display, skipped\n");
    fs::remove_all(folder);
    return 1;
  }
  const long long ours = bench::CallgrindInstructions(generate, folder);
  // cat itself, once per file (its output goes to /dev/null): a shell
  // around it would be counted in its place, since callgrind does not
  // follow children.
  long long cat = 0;
  for (const char* file : {"OUT.ANS", "OUT.MON", "OUT.TXT"}) {
    const long long one = bench::CallgrindInstructions(std::string("cat ") + file, folder);
    cat = one < 0 || cat < 0 ? -1 : cat + one;
  }
  const auto perLine = [](long long count) { return static_cast<double>(count) / kLines; };
  std::printf("user instructions per line of a new 1,000,000-line display (callgrind)\n");
  std::printf("  placardo generate, Thick style  %7.1f per line (goal: at most 300)\n", perLine(ours));
  std::printf("  cat of its three files          %7.1f per line   placardo against it %5.1f x\n", perLine(cat),
              static_cast<double>(ours) / static_cast<double>(cat));
  fs::remove_all(folder);
  return 0;
}
