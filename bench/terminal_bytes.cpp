// What the terminal backend costs: bytes written for typical updates, the
// delay of a lone Esc, the pacing of an explode animation and the CPU time
// of an idle wait. The backend runs against a pseudo-terminal, so no real
// terminal is needed. A Google Benchmark of the key decoder follows.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/keys/key_decoder.h"
#include "platform/terminal/terminal_backend.h"
#include "support/pseudo_terminal.h"

namespace {

void Put(Screen& screen, int row, int column, const std::string& text, std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ScreenCell* cell = screen.cellAt(row, column + static_cast<int>(i))) {
      *cell = ScreenCell{static_cast<std::uint8_t>(text[i]), attribute};
    }
  }
}

void Paint(Screen& screen, int row, int column, int width, std::uint8_t attribute) {
  for (int c = column; c < column + width; ++c) screen.cellAt(row, c)->attribute = attribute;
}

// A main screen like the programs': yellow on blue, a title box, a bar of
// commands and a pull-down menu of six items with its highlight on item 1.
Screen MenuScreen() {
  Screen screen;
  screen.setPrintColour(14, 1);
  screen.clear();
  const std::uint8_t frame = AttributeFor(15, 1);
  Put(screen, 1, 1, "\xc9" + std::string(78, '\xcd') + "\xbb", frame);
  Put(screen, 2, 1,
      "\xba  Config   Colors   Banner   Bulletin   Generate   Quit" + std::string(23, ' ') + "\xba", frame);
  Put(screen, 3, 1, "\xc8" + std::string(78, '\xcd') + "\xbc", frame);
  for (int item = 0; item < 6; ++item) {
    Put(screen, 5 + item, 10, "\xb3 Menu item number " + std::to_string(item + 1) + "      \xb3",
        AttributeFor(14, 1));
  }
  Paint(screen, 5, 11, 26, AttributeFor(15, 5));
  Put(screen, 24, 1, "Choose a command with the arrow keys and press Enter", AttributeFor(14, 1));
  return screen;
}

struct Figures {
  std::size_t startup = 0;
  std::size_t firstScreen = 0;
  std::size_t highlightMove = 0;
  std::size_t typedCharacter = 0;
};

Figures MeasureBytes(const char* terminalType) {
  PseudoTerminal terminal;
  TerminalOptions options;
  options.inputFd = terminal.terminalFd();
  options.outputFd = terminal.terminalFd();
  options.terminalType = terminalType;
  Figures figures;
  TerminalBackend backend(options);
  figures.startup = terminal.takeOutput().size();

  Screen screen = MenuScreen();
  backend.present(screen);
  figures.firstScreen = terminal.takeOutput().size();

  Paint(screen, 5, 11, 26, AttributeFor(14, 1));
  Paint(screen, 6, 11, 26, AttributeFor(15, 5));
  backend.present(screen);
  figures.highlightMove = terminal.takeOutput().size();

  screen.setPrintColour(14, 1);
  screen.locate(20, 10);
  screen.setCursorVisible(true);
  backend.present(screen);
  terminal.takeOutput();
  screen.print("a");
  backend.present(screen);
  figures.typedCharacter = terminal.takeOutput().size();
  backend.close(true);
  return figures;
}

double CpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void MeasureTiming() {
  using namespace std::chrono;
  PseudoTerminal terminal;
  TerminalOptions options;
  options.inputFd = terminal.terminalFd();
  options.outputFd = terminal.terminalFd();
  options.terminalType = "xterm-256color";
  TerminalBackend backend(options);
  Screen screen = MenuScreen();
  backend.present(screen);
  terminal.takeOutput();

  // Lone Esc: from typing it to its delivery (the decoder waits 50 ms for
  // a sequence to follow).
  const auto escDelivery = [&](const char* esc, const char* what) {
    double worst = 0;
    double total = 0;
    const int trials = 10;
    for (int trial = 0; trial < trials; ++trial) {
      auto start = steady_clock::now();
      terminal.type(esc);
      KeyCode key = backend.readKey(1000);
      double elapsed = duration<double, std::milli>(steady_clock::now() - start).count();
      if (key != keys::Esc) std::printf("  (trial %d did not give Esc)\n", trial);
      total += elapsed;
      if (elapsed > worst) worst = elapsed;
    }
    std::printf("%-32s%.2f ms average, %.2f ms worst (%d trials)\n", what, total / trials, worst, trials);
    return total / trials;
  };
  const double waited = escDelivery("\x1b", "Lone Esc to delivery:");
  // The same where the terminal speaks the progressive keyboard protocol:
  // the pseudo-terminal answers the backend's question as kitty does, and
  // then sends Esc as that protocol's sequence.
  terminal.type("\x1b[?0u\x1b[?62;22c");
  backend.readKey(50);
  const double atOnce = escDelivery("\x1b[27u", "Esc, keyboard protocol:");
  std::printf("Esc with the protocol:          %.2f ms, %.4f x the wait without it (goal: under 5 ms)\n", atOnce,
              atOnce / waited);

  // An explode of a 23 x 80 window draws 12 growing frames.
  auto start = steady_clock::now();
  for (int frame = 0; frame < 12; ++frame) {
    Paint(screen, 1 + frame, 1, 80, AttributeFor(15, 2));
    backend.presentFrame(screen);
  }
  double explode = duration<double, std::milli>(steady_clock::now() - start).count();
  terminal.takeOutput();
  std::printf("Explode animation (12 frames):  %.1f ms\n", explode);

  // CPU time of an idle wait for a key.
  const int waitMs = 2000;
  double cpuBefore = CpuMilliseconds();
  KeyCode none = backend.readKey(waitMs);
  double cpu = CpuMilliseconds() - cpuBefore;
  std::printf("CPU while waiting for a key:    %.2f ms in %d s (%.2f ms per 10 s)%s\n", cpu, waitMs / 1000,
              cpu * 10000.0 / waitMs, none.empty() ? "" : " (a key came)");
  backend.close(true);
}

void BM_DecodePastedText(benchmark::State& state) {
  std::string text;
  for (int line = 0; line < 100; ++line)
    text += "The quick brown fox jumps over the lazy dog, line " + std::to_string(line) + "\r\n";
  for (auto _ : state) {
    KeyDecoder decoder;
    decoder.feed(text, 0);
    std::size_t keys = 0;
    for (KeyCode key = decoder.next(0); !key.empty(); key = decoder.next(0)) ++keys;
    benchmark::DoNotOptimize(keys);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_DecodePastedText);

void BM_DecodeCursorKeys(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "\x1b[A\x1b[B\x1bOP\x1b[1~\x1b[4~";
  for (auto _ : state) {
    KeyDecoder decoder;
    decoder.feed(text, 0);
    std::size_t keys = 0;
    for (KeyCode key = decoder.next(0); !key.empty(); key = decoder.next(0)) ++keys;
    benchmark::DoNotOptimize(keys);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_DecodeCursorKeys);

}  // namespace

int main(int argc, char** argv) {
  setenv("LC_ALL", "C.UTF-8", 1);
  std::printf("Terminal backend on a pseudo-terminal (80 x 25)\n");
  for (const char* type : {"xterm-256color", "screen", "vt100"}) {
    Figures figures = MeasureBytes(type);
    std::printf("%s:\n", type);
    std::printf("  start-up (modes, no grid yet): %zu bytes\n", figures.startup);
    std::printf("  first full screen:             %zu bytes\n", figures.firstScreen);
    std::printf("  menu highlight moved by one:   %zu bytes (26 cells repainted, 26 restored)\n",
                figures.highlightMove);
    std::printf("  one typed character:           %zu bytes\n", figures.typedCharacter);
  }
  MeasureTiming();
  std::printf("\n");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
