// What the pop-up windows cost on the in-memory screen with the headless
// backend (no terminal output): opening and removing a window with and
// without the explode animation, the largest window the programs open, and
// a pull-down menu from open to Enter.

#include <benchmark/benchmark.h>

#include "platform/terminal/runtime.h"
#include "support/headless_backend.h"
#include "toolkit/menus.h"
#include "toolkit/toolkit_state.h"
#include "toolkit/windows.h"

namespace {

// Installs a headless backend and starts from the toolkit's start-of-run
// state; puts the backend installed before back at the end.
class HeadlessRun {
 public:
  HeadlessRun() { ResetToolkit(); }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;
  HeadlessBackend& backend() { return backend_; }

 private:
  HeadlessBackend backend_;
  ScopedInstall<Backend> installed_{backend_};
};

// Arguments: height, width, explode.
void BM_MakeAndRemoveWindow(benchmark::State& state) {
  HeadlessRun run;
  const int height = static_cast<int>(state.range(0));
  const int width = static_cast<int>(state.range(1));
  const int explode = static_cast<int>(state.range(2));
  for (auto _ : state) {
    MakeWindow(1, 3, height, width, 0x2F, 3, 1, explode);
    RemoveWindow();
    benchmark::ClobberMemory();
  }
  state.counters["frames/window"] =
      benchmark::Counter(static_cast<double>(run.backend().frames()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MakeAndRemoveWindow)->Args({11, 65, 0})->Args({11, 65, 1})->Args({23, 76, 0})->Args({23, 76, 1});

void BM_PullDownMenuToEnter(benchmark::State& state) {
  HeadlessRun run;
  MenuSpec menu;
  menu.top = 5;
  menu.left = 20;
  menu.width = 30;
  menu.items = {"Internal Styles", "External Styles", "Third item     ", "Fourth item    "};
  menu.title = "[ STYLE ]";
  menu.attr = 0x1F;
  menu.highlightAttr = 0x5F;
  for (auto _ : state) {
    run.backend().addKey(keys::Down);
    run.backend().addKey(keys::Enter);
    menu.choice = 0;
    benchmark::DoNotOptimize(PullDownMenu(menu));
  }
}
BENCHMARK(BM_PullDownMenuToEnter);

}  // namespace

BENCHMARK_MAIN();
