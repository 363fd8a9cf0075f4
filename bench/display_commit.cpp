// What it costs to put display files on the disk safely: `placardo
// generate` (the program itself, as a cron job runs it) against writing the
// same bytes with `cat` and flushing each file with `sync FILE`, as pairs
// of runs on the same input (bench/paired_runs.h):
// - a new 1,000,000-line display of three files on the ordinary disk,
//   against `cat` of the same three files into three files and one `sync`
//   each; on tmpfs against `cat` alone (nothing to flush there);
// - an added 30-line display onto such a display, against `cat small >>
//   big` and `sync big` for the three files;
// - a new 30-line display on the disk, against `cat` of the same three
//   files and one `sync` of the three (a set commit has few flushes, and
//   on a short display they are all it costs);
// - how soon SIGTERM ends a generation of a 2.9 GB display, new and added.
// The disk folder is $BBS_BENCH_DISK (default /var/tmp), the tmpfs one
// $BBS_BENCH_TMPFS (default /dev/shm, skipped when it is no tmpfs). With
// BBS_BENCH_SHORT_ONLY=1 only the 30-line display is measured.

#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_displays.h"
#include "bench/paired_runs.h"
#include "bench/run_program.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long kLines = 1000000;
constexpr long kAddedLines = 30;
constexpr int kPairs = 7;
const char* const kVariants[] = {"ANS", "MON", "TXT"};
const char* const kVariantOptions[] = {"--ansi", "--mono", "--text"};  // the option naming each

// Runs a program with its standard output to a file ("" for none; `append`
// adds to it); its wall and CPU time in seconds, or -1 when it failed.
bench::ChildTimes RunTimed(std::vector<std::string> arguments, const std::string& out = "", bool append = false) {
  return bench::TimedChildWithCpu([&] {
    const int sink = out.empty()
                         ? ::open("/dev/null", O_WRONLY)
                         : ::open(out.c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
    if (sink < 0) ::_exit(126);
    bench::ExecProgram(std::move(arguments), 0, sink, ::open("/dev/null", O_WRONLY));
  });
}

// The wall time alone.
double Run(std::vector<std::string> arguments, const std::string& out = "", bool append = false) {
  return RunTimed(std::move(arguments), out, append).wall;
}

// A folder with a bulletin of `lines` lines and placardo's settings in it.
struct Board {
  fs::path folder;
  std::string program;

  // The command line of a generation of `text` into OUT.ANS, OUT.MON,
  // OUT.TXT, new or added.
  std::vector<std::string> arguments(bool added, const std::string& text) const {
    std::vector<std::string> line = {program, "--dir", folder.string(), "generate", "--style", "thick"};
    if (added) line.push_back("--add");
    for (std::size_t i = 0; i < std::size(kVariants); ++i) {
      line.push_back(kVariantOptions[i]);
      line.push_back((folder / (std::string("OUT.") + kVariants[i])).string());
    }
    line.push_back((folder / text).string());
    return line;
  }
  // The generation of BULL.TXT (or `text`).
  double generate(bool added, const std::string& text = "BULL.TXT") const {
    return Run(arguments(added, text));
  }
  // Its CPU time.
  double generateCpu(const std::string& text = "BULL.TXT") const { return RunTimed(arguments(false, text)).cpu; }
  fs::path at(const std::string& name) const { return folder / name; }
};

Board MakeBoard(const fs::path& where, const std::string& program) {
  Board board{where / ("bbs-bench-commit-" + std::to_string(::getpid())), program};
  fs::create_directories(board.folder);
  bench::WriteBulletin(board.at("BULL.TXT").c_str(), kLines);
  bench::WriteBulletin(board.at("SHORT.TXT").c_str(), kAddedLines);
  // The first run writes the settings files and the display.
  board.generate(false);
  return board;
}

bool IsTmpfs(const fs::path& folder) {
  struct statfs info {};
  return ::statfs(folder.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

void Report(const char* what, const bench::PairedTimes& times, const char* peer) {
  std::printf("%-52s placardo %8.4f s  %-30s %8.4f s  ratio %5.2f x%s\n", what, bench::Median(times.first),
              peer, bench::Median(times.second), 1 / times.MedianRatio(), times.ok ? "" : "  FAILED");
}

// A new display (of `text`) against cat (and sync) of the same three
// files: a sync of each, or one sync of the three.
void NewDisplay(const Board& board, bool flushed, const char* what, const std::string& text = "BULL.TXT",
                bool oneSync = false) {
  board.generate(false, text);
  for (const char* variant : kVariants) {
    fs::copy_file(board.at(std::string("OUT.") + variant), board.at(std::string("SAME.") + variant),
                  fs::copy_options::overwrite_existing);
  }
  const auto peer = [&] {
    double total = 0;
    for (const char* variant : kVariants) {
      const std::string copy = board.at(std::string("PEER.") + variant).string();
      const double wrote = Run({"cat", board.at(std::string("SAME.") + variant).string()}, copy);
      const double synced = flushed && !oneSync ? Run({"sync", copy}) : 0;
      if (wrote < 0 || synced < 0) return -1.0;
      total += wrote + synced;
    }
    if (oneSync) {
      std::vector<std::string> sync = {"sync"};
      for (const char* variant : kVariants) sync.push_back(board.at(std::string("PEER.") + variant).string());
      const double synced = Run(sync);
      if (synced < 0) return -1.0;
      total += synced;
    }
    return total;
  };
  peer();  // the peer's files exist too, as the display files do
  const bench::PairedTimes times = bench::RunPaired(
      kPairs, [&] { return board.generate(false, text); }, peer);
  Report(what, times,
         !flushed ? "cat, 3 files" : oneSync ? "cat x3 + one sync of the 3" : "cat + sync FILE, 3 files");
  if (!flushed || oneSync) return;
  // The CPU time of the same runs, user and system: what the work costs,
  // apart from the waits for the disk that the wall time holds.
  const auto peerCpu = [&] {
    double total = 0;
    for (const char* variant : kVariants) {
      const std::string copy = board.at(std::string("PEER.") + variant).string();
      const double wrote = RunTimed({"cat", board.at(std::string("SAME.") + variant).string()}, copy).cpu;
      const double synced = RunTimed({"sync", copy}).cpu;
      if (wrote < 0 || synced < 0) return -1.0;
      total += wrote + synced;
    }
    // A run too short for the clock's ticks still counts as one tick.
    return std::max(total, 0.001);
  };
  const bench::PairedTimes cpu = bench::RunPaired(
      kPairs, [&] { return std::max(board.generateCpu(text), 0.001); }, peerCpu);
  std::printf("%-52s placardo %8.4f s  %-30s %8.4f s  ratio %5.2f x (goal: at most 1.1 x)%s\n",
              "  its CPU time", bench::Median(cpu.first), "cat + sync FILE, 3 files", bench::Median(cpu.second),
              1 / cpu.MedianRatio(), cpu.ok ? "" : "  FAILED");
}

// An added display against cat >> and sync for the three files.
void AddedDisplay(const Board& board) {
  // What each file gets added: the bytes a 30-line display adds to it.
  board.generate(false);
  std::vector<std::uintmax_t> before;
  for (const char* variant : kVariants)
    before.push_back(fs::file_size(board.at(std::string("OUT.") + variant)));
  board.generate(true, "SHORT.TXT");
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string name = std::string("OUT.") + kVariants[i];
    std::ifstream in(board.at(name), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(before[i]));
    std::ofstream part(board.at(std::string("PART.") + kVariants[i]), std::ios::binary);
    part << in.rdbuf();
    fs::copy_file(board.at(name), board.at(std::string("BIG.") + kVariants[i]),
                  fs::copy_options::overwrite_existing);
  }
  const auto peer = [&] {
    double total = 0;
    for (const char* variant : kVariants) {
      const std::string big = board.at(std::string("BIG.") + variant).string();
      const double wrote = Run({"cat", board.at(std::string("PART.") + variant).string()}, big, true);
      const double synced = Run({"sync", big});
      if (wrote < 0 || synced < 0) return -1.0;
      total += wrote + synced;
    }
    return total;
  };
  const bench::PairedTimes times = bench::RunPaired(
      kPairs, [&] { return board.generate(true, "SHORT.TXT"); }, peer);
  Report("added 30-line display onto a 1,000,000-line one, disk", times, "cat >> big + sync big, 3 files");
}

// The time from SIGTERM to the end of a generation of a 10,000,000-line
// bulletin (a display of 2.9 GB), sent once 2.8 GB of it are written, new
// and added; the files must be as before.
void SignalDuringALargeDisplay(const Board& board) {
  bench::WriteBulletin(board.at("LARGE.TXT").c_str(), 10 * kLines);
  for (const bool added : {false, true}) {
    board.generate(false, "SHORT.TXT");
    std::uintmax_t before = 0;
    for (const char* variant : kVariants) before += fs::file_size(board.at(std::string("OUT.") + variant));
    const pid_t child = ::fork();
    if (child == 0) bench::ExecProgram(board.arguments(added, "LARGE.TXT"), 0, 1, 2);
    // What the generation has written so far: its temporary files (a new
    // display) or the display files' growth (an added one).
    const auto written = [&] {
      std::uintmax_t bytes = 0;
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(board.folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.' || name.rfind("OUT.", 0) == 0) bytes += entry.file_size(error);
      }
      return bytes - std::min(bytes, added ? before : 0);
    };
    int status = 0;
    pid_t ended = 0;
    while (written() < 2800000000ULL && (ended = ::waitpid(child, &status, WNOHANG)) == 0) ::usleep(1000);
    if (ended != 0) {
      // Collected already: there is no process left to send the signal to.
      std::printf("SIGTERM during a 2.9 GB %s display: not sent, the generation ended first (status %d)\n",
                  added ? "added" : "new", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      continue;
    }
    const auto sent = Clock::now();
    ::kill(child, SIGTERM);
    ::waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
    std::uintmax_t after = 0;
    for (const char* variant : kVariants) after += fs::file_size(board.at(std::string("OUT.") + variant));
    std::printf("SIGTERM during a 2.9 GB %s display: ended after %.3f s, status %d, files %s\n",
                added ? "added" : "new", seconds, WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                after == before ? "as before" : "CHANGED");
  }
  fs::remove(board.at("LARGE.TXT"));
}

std::string FolderFrom(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  return value && *value ? value : fallback;
}

}  // namespace

int main() {
  const std::string program = PLACARDO_PROGRAM;
  const fs::path disk = FolderFrom("BBS_BENCH_DISK", "/var/tmp");
  // Only the short display: its figure is the flushes' alone, and it can be
  // taken again and again on a shared machine without the large files.
  const bool shortOnly = FolderFrom("BBS_BENCH_SHORT_ONLY", "") == "1";
  std::printf("placardo generate against cat and sync on the same bytes (median of %d paired runs)\n",
              kPairs);
  {
    const Board board = MakeBoard(disk, program);
    if (shortOnly) {
      NewDisplay(board, true, "new 30-line display, disk", "SHORT.TXT", true);
      fs::remove_all(board.folder);
      return 0;
    }
    NewDisplay(board, true, "new 1,000,000-line display, disk");
    NewDisplay(board, true, "new 30-line display, disk", "SHORT.TXT", true);
    AddedDisplay(board);
    SignalDuringALargeDisplay(board);
    fs::remove_all(board.folder);
  }
  const fs::path tmpfs = FolderFrom("BBS_BENCH_TMPFS", "/dev/shm");
  if (IsTmpfs(tmpfs)) {
    const Board board = MakeBoard(tmpfs, program);
    NewDisplay(board, false, "new 1,000,000-line display, tmpfs");
    fs::remove_all(board.folder);
  } else {
    std::printf("%s is no tmpfs: the tmpfs comparison is skipped\n", tmpfs.c_str());
  }
  return 0;
}
