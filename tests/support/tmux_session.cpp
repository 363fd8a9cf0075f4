#include "support/tmux_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <utility>

#include "support/pane_processes.h"

namespace e2e {

namespace {

constexpr auto kPollInterval = 50ms;

// The command line for tmux on the server `socket`. tmux itself runs in a
// UTF-8 locale whatever the program is given, so that captures read the
// same in every test; no configuration file is read.
std::string TmuxCommandLine(const std::string& socket, const std::string& arguments) {
  return "LC_ALL=C.UTF-8 tmux -L " + socket + " -f /dev/null " + arguments + " 2>&1";
}

// The pane for a failure message, without the empty rows below its text.
std::string Trimmed(std::string screen) {
  while (!screen.empty() && screen.back() == '\n') screen.pop_back();
  return screen + "\n";
}

std::string Milliseconds(std::chrono::milliseconds duration) {
  return std::to_string(duration.count()) + " ms";
}

void ApplyGraphicRendition(const std::string& parameters, PaneCell& pen) {
  std::vector<int> codes;
  std::string number;
  for (char c : parameters + ";") {
    if (c == ';') {
      codes.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
      number.clear();
    } else {
      number += c;
    }
  }
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) {
      // The character set is not part of the rendition.
      const bool lineDrawing = pen.lineDrawing;
      pen = PaneCell{};
      pen.lineDrawing = lineDrawing;
    } else if (code == 1 || code == 22) {
      pen.bold = code == 1;
    } else if (code == 4 || code == 24) {
      pen.underline = code == 4;
    } else if (code == 5 || code == 25) {
      pen.blink = code == 5;
    } else if (code == 7 || code == 27) {
      pen.reverse = code == 7;
    } else if (code >= 30 && code <= 37) {
      pen.foreground = code - 30;
    } else if (code == 39) {
      pen.foreground = -1;
    } else if (code >= 40 && code <= 47) {
      pen.background = code - 40;
    } else if (code == 49) {
      pen.background = -1;
    } else if (code >= 90 && code <= 97) {
      pen.foreground = code - 90 + 8;
    } else if (code >= 100 && code <= 107) {
      pen.background = code - 100 + 8;
    } else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      (code == 38 ? pen.foreground : pen.background) = codes[i + 2];
      i += 2;
    }
  }
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xf0) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc0) return 2;
  return 1;
}

}  // namespace

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      result.output.append(buffer, count);
    result.status = pclose(pipe);
  }
  return result;
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto giveUp = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < giveUp) {
    if (condition()) return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  return condition();
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

fs::path BuiltProgram(const std::string& name) {
  const char* binaries = std::getenv("BBS_BINARY_DIR");
  return binaries ? fs::path(binaries) / name : fs::path();
}

std::string CommandLeavingPid(const fs::path& program, const fs::path& pidFile) {
  return "sh -c " + ShellQuoted("echo $$ > " + ShellQuoted(pidFile.string()) + "; exec " +
                                ShellQuoted(program.string()));
}

int PidIn(const fs::path& pidFile) {
  int pid = 0;
  Eventually([&] { return (pid = std::atoi(ReadBytes(pidFile).c_str())) > 0; });
  return pid;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

WorkFolder::WorkFolder(const std::string& tag) {
  static std::atomic<int> folders{0};
  path_ = fs::temp_directory_path() /
          ("bbs-e2e-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(++folders));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

WorkFolder::~WorkFolder() {
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string PaneCell::look() const {
  return std::to_string(foreground) + "/" + std::to_string(background) + (bold ? " bold" : "") +
         (reverse ? " reverse" : "") + (underline ? " underline" : "") + (blink ? " blink" : "");
}

PaneRows ParseCapture(const std::string& captured) {
  PaneRows rows(1);
  PaneCell pen;
  for (std::size_t i = 0; i < captured.size();) {
    const unsigned char byte = static_cast<unsigned char>(captured[i]);
    if (byte == '\n') {
      rows.emplace_back();
      ++i;
    } else if (byte == 0x0e || byte == 0x0f) {
      pen.lineDrawing = byte == 0x0e;
      ++i;
    } else if (byte == 0x1b && i + 1 < captured.size() && captured[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < captured.size() &&
             (std::isdigit(static_cast<unsigned char>(captured[end])) || captured[end] == ';'))
        ++end;
      if (end < captured.size() && captured[end] == 'm')
        ApplyGraphicRendition(captured.substr(i + 2, end - i - 2), pen);
      i = end + 1;
    } else {
      const std::size_t length = Utf8Length(byte);
      PaneCell cell = pen;
      cell.glyph = captured.substr(i, length);
      rows.back().push_back(cell);
      i += length;
    }
  }
  if (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::string Appearance(const PaneRows& rows) {
  std::string seen;
  for (auto row : rows) {
    if (row.size() < 80) row.resize(80, PaneCell{" "});
    for (PaneCell cell : row) {
      if (cell.foreground < 0) cell.foreground = 7;
      if (cell.background < 0) cell.background = 0;
      const bool blank = cell.glyph == " " && !cell.lineDrawing;
      seen += cell.glyph + (cell.lineDrawing ? "#" : "");
      if (blank) {
        seen += "[" + std::to_string(cell.reverse ? cell.foreground : cell.background) +
                (cell.underline ? " underline" : "") + "]";
      } else {
        seen += "[" + cell.look() + "]";
      }
    }
    seen += "\n";
  }
  return seen;
}

const PaneCell* CellOfText(const PaneRows& rows, std::size_t row, const std::string& text) {
  if (row >= rows.size()) return nullptr;
  std::string line;
  std::vector<std::size_t> cellAt;  // byte offset in line -> cell index
  for (std::size_t cell = 0; cell < rows[row].size(); ++cell) {
    for (std::size_t b = 0; b < rows[row][cell].glyph.size(); ++b) cellAt.push_back(cell);
    line += rows[row][cell].glyph;
  }
  const std::size_t at = line.find(text);
  return at == std::string::npos ? nullptr : &rows[row][cellAt[at]];
}

int RowOfText(const PaneRows& rows, const std::string& text) {
  for (std::size_t row = 0; row < rows.size(); ++row)
    if (CellOfText(rows, row, text)) return static_cast<int>(row);
  return -1;
}

TmuxSession::TmuxSession() {
  static std::atomic<int> sessions{0};
  socket_ = "bbs-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
  scratch_ = fs::temp_directory_path() / (socket_ + "-driver");
}

TmuxSession::~TmuxSession() {
  if (started_) tmux("kill-server");
  std::error_code ignored;
  if (!socketPath_.empty()) fs::remove(socketPath_, ignored);
  fs::remove_all(scratch_, ignored);
}

::testing::AssertionResult TmuxSession::start(const std::string& command, const SessionSetup& setup) {
  if (started_) return ::testing::AssertionFailure() << "the session was started already";
  // tmux would quietly start in the home folder instead.
  if (!fs::is_directory(setup.folder))
    return ::testing::AssertionFailure() << "no folder to start in: " << setup.folder;
  // A server left by an earlier process of the same number goes first.
  tmux("kill-server");
  fs::remove_all(scratch_);
  fs::create_directories(scratch_);
  auto scratchFile = [&](const char* name) { return ShellQuoted((scratch_ / name).string()); };

  // Should the test process die without its destructors (a watchdog, a
  // crash), the server goes with it instead of keeping the program open.
  // The loop runs in a session of its own, so that its sleeps are not
  // taken for the program's own (settledCells looks at the pane's
  // foreground processes).
  std::string script = "setsid sh -c " +
                       ShellQuoted("while kill -0 " + std::to_string(getpid()) + "; do sleep 1; done; rm -rf " +
                                   ShellQuoted(scratch_.string()) + "; " + TmuxCommandLine(socket_, "kill-server")) +
                       " </dev/null >/dev/null 2>&1 &\n";
  script += "cd " + ShellQuoted(setup.folder.string()) + " || exit 125\n";
  // Ctrl-C typed on the pane reaches the whole foreground group: the script
  // carries on to record the status (a trap, unlike ignoring, is reset for
  // the command).
  script += "trap : INT\n";
  script += "stty -g > " + scratchFile("modes-before") + " 2>/dev/null\n";
  if (!setup.term.empty()) script += "export TERM=" + ShellQuoted(setup.term) + "\n";
  script += setup.locale.empty() ? "unset LC_ALL\n" : "export LC_ALL=" + ShellQuoted(setup.locale) + "\n";
  for (const std::string& assignment : setup.environment) {
    const std::size_t equals = assignment.find('=');
    const std::string name = assignment.substr(0, equals);
    const bool plainName = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (equals == std::string::npos || !plainName)
      return ::testing::AssertionFailure() << "not an assignment: " << assignment;
    script +=
        "export " + assignment.substr(0, equals) + "=" + ShellQuoted(assignment.substr(equals + 1)) + "\n";
  }
  // In a subshell, so that an `exit` in the command ends only the command.
  script += "(\n" + command + "\n)\n";
  script += "status=$?\n";
  script += "stty -g > " + scratchFile("modes-after") + " 2>/dev/null\n";
  // The status file appears whole, after the modes were recorded.
  script += "echo \"$status\" > " + scratchFile("status.part") + " && mv " + scratchFile("status.part") +
            " " + scratchFile("status") + "\n";
  script += "echo \"EXITED:$status\"\n";
  // The pane stays for the last screen to be read; the destructor ends it.
  script += "exec sleep 600\n";
  WriteBytes(scratch_ / "run.sh", script);

  const std::string made =
      tmux("new-session -d -x 80 -y 25 -s main -c " + ShellQuoted(setup.folder.string()) + " " +
           ShellQuoted("sh " + ShellQuoted((scratch_ / "run.sh").string())));
  started_ = true;
  if (RunCommand(TmuxCommandLine(socket_, "has-session -t main")).status != 0)
    return ::testing::AssertionFailure() << "tmux did not start the session: " << made;
  std::istringstream pane(tmux("display-message -p -t main '#{socket_path} #{pane_pid} #{pane_tty}'"));
  std::string socketPath, paneTty;
  pane >> socketPath >> panePid_ >> paneTty;
  if (socketPath.find(socket_) != std::string::npos) socketPath_ = socketPath;
  paneTty_ = paneTty;
  return ::testing::AssertionSuccess();
}

std::string TmuxSession::tmux(const std::string& arguments) const {
  return RunCommand(TmuxCommandLine(socket_, arguments)).output;
}

void TmuxSession::noteKeysSent() const {
  const long long reads = ReadCalls(ForegroundProcesses(panePid_));
  if (reads >= 0) readsBeforeKeys_ = reads;
}

void TmuxSession::keys(const std::string& names) const {
  noteKeysSent();
  tmux("send-keys -t main " + names);
}

void TmuxSession::text(const std::string& literal) const {
  noteKeysSent();
  tmux("send-keys -t main -l " + ShellQuoted(literal));
}

void TmuxSession::resize(int columns, int rows) const {
  tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::string TmuxSession::screenText() const { return tmux("capture-pane -p -t main"); }

std::string TmuxSession::screenWithHistory(int lines) const {
  return tmux("capture-pane -p -S -" + std::to_string(lines) + " -t main");
}

std::string TmuxSession::capture() const { return tmux("capture-pane -p -e -N -t main"); }

bool TmuxSession::waitsForKey() const {
  // The script has run the command and shown its status.
  if (CommandName(panePid_) == "sleep") return true;
  const std::vector<int> foreground = ForegroundProcesses(panePid_);
  // Keys sent are on their way until a process of the pane has read.
  if (readsBeforeKeys_ && ReadCalls(foreground) == *readsBeforeKeys_) return false;
  if (UnreadInput(paneTty_) > 0) return false;
  return std::all_of(foreground.begin(), foreground.end(), WaitsWithoutDeadline);
}

PaneRows TmuxSession::settledCells(std::chrono::milliseconds timeout) const {
  constexpr auto kLookInterval = 5ms;
  const auto giveUp = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < giveUp) {
    if (!waitsForKey()) {
      std::this_thread::sleep_for(kLookInterval);
      continue;
    }
    // What the program wrote is ahead of the marker on the terminal, so once
    // tmux has taken the marker (an OSC 7 path, which nothing on the pane
    // shows) it has drawn all of it.
    const std::string marker = "file://settled/" + std::to_string(++markers_);
    const std::string sequence = "\x1b]7;" + marker + "\x1b\\";
    const int fd = ::open(paneTty_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) break;
    const bool written = ::write(fd, sequence.data(), sequence.size()) == static_cast<ssize_t>(sequence.size());
    ::close(fd);
    if (!written) break;
    while (tmux("display-message -p -t main '#{pane_path}'") != marker + "\n" &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(kLookInterval);
    }
    std::string captured = capture();
    // A key that came meanwhile may have changed what the capture shows.
    if (waitsForKey()) {
      readsBeforeKeys_.reset();
      return ParseCapture(captured);
    }
  }
  ADD_FAILURE() << "the pane did not settle within " << Milliseconds(timeout) << "; it shows:\n"
                << Trimmed(screenText());
  return cells();
}

::testing::AssertionResult TmuxSession::waitForText(const std::string& text,
                                                    std::chrono::milliseconds timeout) const {
  if (Eventually([&] { return screenText().find(text) != std::string::npos; }, timeout))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the pane did not show \"" << text << "\" within " << Milliseconds(timeout) << "; it shows:\n"
         << Trimmed(screenText());
}

::testing::AssertionResult TmuxSession::waitUntilGone(const std::string& text,
                                                      std::chrono::milliseconds timeout) const {
  if (Eventually([&] { return screenText().find(text) == std::string::npos; }, timeout))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the pane still showed \"" << text << "\" after " << Milliseconds(timeout) << ":\n"
         << Trimmed(screenText());
}

::testing::AssertionResult TmuxSession::walk(const std::vector<Step>& steps,
                                             std::chrono::milliseconds timeoutPerStep) const {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    if (!step.typed.empty()) text(step.typed);
    if (!step.keys.empty()) keys(step.keys);
    if (::testing::AssertionResult shown = waitForText(step.shows, timeoutPerStep); !shown)
      return ::testing::AssertionFailure()
             << "step " << i + 1 << " of " << steps.size() << " (typed \"" << step.typed << "\", pressed \""
             << step.keys << "\"): " << shown.message();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TmuxSession::waitForCells(const std::function<bool(const PaneRows&)>& condition,
                                                     const std::string& what,
                                                     std::chrono::milliseconds timeout) const {
  if (Eventually([&] { return condition(cells()); }, timeout)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the pane did not show " << what << " within " << Milliseconds(timeout) << "; it shows:\n"
         << Trimmed(screenText());
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) const {
  const fs::path status = scratch_ / "status";
  if (!Eventually([&] { return fs::exists(status); }, timeout)) return std::nullopt;
  return std::atoi(ReadBytes(status).c_str());
}

bool TmuxSession::alternateScreenOn() const {
  return tmux("display-message -p -t main '#{alternate_on}'") == "1\n";
}

bool TmuxSession::cursorVisible() const { return tmux("display-message -p -t main '#{cursor_flag}'") == "1\n"; }

std::string TmuxSession::terminalModesBefore() const { return ReadBytes(scratch_ / "modes-before"); }

std::string TmuxSession::terminalModesAfter() const { return ReadBytes(scratch_ / "modes-after"); }

}  // namespace e2e
