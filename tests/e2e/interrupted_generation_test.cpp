// A generation cut off half-way, end to end: placardo in a tmux pane writes
// a large display; the moment its temporary files appear (a new display)
// or the display files begin to grow (an added one) the program is killed
// outright (kill -9, as by the out-of-memory killer) or told to end
// (SIGTERM). Told to end, it leaves the display files with exactly the bytes
// they held before; killed, it leaves a journal, and the next start undoes
// what it began and says so. After the next generation no temporary file is
// left.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/tmux_session.h"

namespace {

namespace fs = e2e::fs;
using e2e::ReadBytes;

const std::vector<std::string> kDisplayNames = {"BULL.ANS", "BULL.MON", "BULL.TXT"};

bool IsTemporary(const std::string& name) {
  return name.size() > 4 && name.front() == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Starts placardo in `folder` and walks it to the start of a Single display
// of TEXTS/NEWS.TXT into OUT/, new or added, up to the last key before the
// writing. Its pid goes to PID.
::testing::AssertionResult StartGeneration(e2e::TmuxSession& pane, const fs::path& folder, bool added) {
  const fs::path program = e2e::BuiltProgram("placardo");
  fs::remove(folder / "PID");
  if (auto started = pane.start(e2e::CommandLeavingPid(program, "PID"), {.folder = folder}); !started) {
    return started;
  }
  if (auto walked = pane.walk({{.shows = "Placardo! v2.2"},
                               {.keys = "Space", .shows = "Configure Menu, DOS Shell"},
                               {.keys = "Right Right Right Right", .shows = "This will generate"},
                               {.keys = "Enter", .shows = "Path....:"},
                               {.typed = "texts", .keys = "Enter", .shows = "TEXTS\\"},
                               {.typed = "news.txt", .keys = "Enter", .shows = "news.txt"},
                               {.keys = "Enter", .shows = "Internal Styles"},
                               {.keys = "Enter", .shows = "Display File Path"}});
      !walked) {
    return walked;
  }
  for (const char* path : {"out\\bull.ans", "out\\bull.mon", "out\\bull.txt"}) {
    pane.keys("C-End");
    pane.text(path);
    pane.keys("Enter");
  }
  std::vector<e2e::Step> rest = {{.shows = "Change your existing Banner?"},
                                 {.typed = "n", .keys = "Enter", .shows = "Change your existing Footer?"},
                                 {.typed = "n", .keys = "Enter", .shows = "Single      -75"},
                                 {.keys = "Down Down Down Down Enter", .shows = "Overwrite Old Display"}};
  if (!added) rest.push_back({.keys = "Enter", .shows = "TITLE FRAME"});
  return pane.walk(rest);
}

// The keys that start the writing once StartGeneration has walked there:
// the first title frame, or the added display.
std::string KeysThatStartWriting(bool added) { return added ? "Down Enter" : "Enter"; }

// Stops the program the moment a temporary file of its own shows in `out`,
// or a display file there has grown: it is then half-way through writing.
// False when neither happened.
bool StopMidWay(int pid, const fs::path& out) {
  const std::string own = "placardo-" + std::to_string(pid) + "-";
  const auto until = std::chrono::steady_clock::now() + e2e::kPatience;
  while (std::chrono::steady_clock::now() < until) {
    for (const std::string& name : e2e::Entries(out)) {
      std::error_code error;
      const bool grown = !IsTemporary(name) && fs::file_size(out / name, error) > ("old " + name + "\r\n").size() &&
                         !error;
      if ((IsTemporary(name) && name.find(own) != std::string::npos) || grown) {
        ::kill(pid, SIGSTOP);
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

struct Interruption {
  const char* name;
  bool added;
  int signal;
};

void PrintTo(const Interruption& c, std::ostream* out) { *out << c.name; }

class InterruptedGeneration : public ::testing::TestWithParam<Interruption> {};

TEST_P(InterruptedGeneration, KilledOrEndedMidWayTheDisplayFilesStayAsTheyWere) {
  if (!e2e::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ASSERT_TRUE(fs::exists(e2e::BuiltProgram("placardo")));
  const Interruption& c = GetParam();
  e2e::WorkFolder work("placardo-interrupted");
  const fs::path& folder = work.path();
  fs::create_directories(folder / "TEXTS");
  fs::create_directories(folder / "OUT");
  // Large enough that writing it takes a while.
  std::string news;
  for (int line = 0; line < 1000000; ++line) news += "Line " + std::to_string(line) + " of the news.\r\n";
  e2e::WriteBytes(folder / "TEXTS" / "NEWS.TXT", news);
  for (const std::string& name : kDisplayNames)
    e2e::WriteBytes(folder / "OUT" / name, "old " + name + "\r\n");

  {
    e2e::TmuxSession pane;
    ASSERT_TRUE(StartGeneration(pane, folder, c.added));
    const int pid = e2e::PidIn(folder / "PID");
    bool stopped = false;
    std::thread watch([&] { stopped = StopMidWay(pid, folder / "OUT"); });
    pane.keys(KeysThatStartWriting(c.added));
    watch.join();
    ASSERT_TRUE(stopped) << "no temporary file appeared\n" << pane.screenText();
    ::kill(pid, c.signal);
    ::kill(pid, SIGCONT);
    // The pane reports the signal that ended the program.
    ASSERT_EQ(pane.waitForExit(), std::optional<int>(128 + c.signal)) << pane.screenText();
    if (c.signal == SIGKILL && c.added) {
      // The next start finds the journal and undoes the part appended.
      e2e::TmuxSession next;
      ASSERT_TRUE(next.start(e2e::BuiltProgram("placardo").string(), {.folder = folder}));
      ASSERT_TRUE(next.walk({{.shows = "INTERRUPTED WRITING UNDONE"},
                             {.keys = "Escape", .shows = "Placardo! v2.2"},
                             {.keys = "Space", .shows = "Configure Menu, DOS Shell"},
                             {.keys = "Escape", .shows = "Quit? (Y/N/Esc)"}}))
          << next.screenText();
      next.text("Y");
      ASSERT_EQ(next.waitForExit(), std::optional<int>(0)) << next.screenText();
    }
    for (const std::string& name : kDisplayNames) {
      EXPECT_EQ(ReadBytes(folder / "OUT" / name), "old " + name + "\r\n") << name;
    }
    if (c.signal != SIGKILL) {
      // Ended in order: nothing of the generation is left, the terminal is
      // as it was.
      EXPECT_EQ(Sorted(e2e::Entries(folder / "OUT")), kDisplayNames);
      EXPECT_EQ(pane.terminalModesAfter(), pane.terminalModesBefore());
    }
  }

  // The next generation removes what the interrupted one left, and completes.
  e2e::WriteBytes(folder / "TEXTS" / "NEWS.TXT", "Short news.\r\n");
  e2e::TmuxSession pane;
  ASSERT_TRUE(StartGeneration(pane, folder, false));
  pane.keys(KeysThatStartWriting(false));
  ASSERT_TRUE(pane.waitForText("Current Color Settings"));
  pane.keys("Escape");
  ASSERT_TRUE(pane.waitForText("Quit?"));
  pane.text("Y");
  ASSERT_EQ(pane.waitForExit(), std::optional<int>(0)) << pane.screenText();
  EXPECT_EQ(Sorted(e2e::Entries(folder / "OUT")), kDisplayNames);
  for (const std::string& name : kDisplayNames) {
    const std::string bytes = ReadBytes(folder / "OUT" / name);
    EXPECT_NE(bytes.find("Short news."), std::string::npos) << name;
    EXPECT_EQ(bytes.find("old "), std::string::npos) << name;
  }
}

// SIGHUP is what a closed terminal sends; SIGINT what Ctrl-C would.
INSTANTIATE_TEST_SUITE_P(Signals, InterruptedGeneration,
                         ::testing::Values(Interruption{"NewKilled", false, SIGKILL},
                                           Interruption{"AddedKilled", true, SIGKILL},
                                           Interruption{"NewTerminated", false, SIGTERM},
                                           Interruption{"AddedTerminated", true, SIGTERM},
                                           Interruption{"NewHungUp", false, SIGHUP},
                                           Interruption{"AddedInterrupted", true, SIGINT}),
                         [](const ::testing::TestParamInfo<Interruption>& run) { return run.param.name; });

}  // namespace
