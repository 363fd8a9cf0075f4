#pragma once
// The end-to-end driver: one real program in an 80 x 25 pane of a tmux
// server of its own, driven with send-keys and read back with capture-pane,
// plus a reading of the captured cells with their video attributes.
//
// Every wait has a limit, so a program that stops answering fails its test
// (with the pane printed) instead of hanging it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// How long a wait lasts by default: long enough for a heavily loaded machine.
inline constexpr std::chrono::milliseconds kPatience = 20s;

// Whether tmux can be run here (tests skip without it).
bool HaveTmux();

// `text` quoted for the POSIX shell.
std::string ShellQuoted(const std::string& text);

// What a shell command line wrote on stdout, and its wait status (as from
// std::system: WEXITSTATUS and friends read it); -1 when it could not run.
struct CommandResult {
  std::string output;
  int status = -1;
};
CommandResult RunCommand(const std::string& command);

// Polls `condition` until it holds or `timeout` has passed, with one last
// look at the end so that a slow poll never loses the answer. For what the
// pane does not show: files a program writes, a process id it leaves.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kPatience);

// The program in the build folder named by BBS_BINARY_DIR; empty when unset.
fs::path BuiltProgram(const std::string& name);

// A shell command line that runs `program` with its process id in the file
// `pidFile` (a shell of its own writes its $$ there, then becomes the
// program), and PidIn, which waits for that file and gives the id (0 when
// it never came).
std::string CommandLeavingPid(const fs::path& program, const fs::path& pidFile);
int PidIn(const fs::path& pidFile);

// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, const std::string& bytes);

// The names in a folder.
std::vector<std::string> Entries(const fs::path& folder);

// A fresh, empty folder under the temporary directory, removed at the end
// (also when a test took its write permission away).
class WorkFolder {
 public:
  explicit WorkFolder(const std::string& tag);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// One cell of the pane as tmux holds it. Colours are terminal colour
// numbers (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan,
// 7 white, 8-15 their bright forms), -1 for the terminal's default.
struct PaneCell {
  std::string glyph;         // UTF-8, or the letter of a line-drawing cell
  bool lineDrawing = false;  // drawn from the terminal's line-drawing set
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool blink = false;

  // How the cell looks apart from its character, e.g. "11/4 bold".
  std::string look() const;
};

using PaneRows = std::vector<std::vector<PaneCell>>;

// The cells of `capture-pane -p -e` output, row by row. tmux marks cells of
// the line-drawing set with shift-out and shift-in around their letters and
// carries the attributes on from row to row.
PaneRows ParseCapture(const std::string& captured);

// What a person sees of the pane, one line per row of 80 cells: the
// foreground of a blank cell cannot be seen (in reverse video its
// background cannot), so terminals may leave it as it was; the default
// colours are grey on black, as tmux shows them.
std::string Appearance(const PaneRows& rows);

// The cell where `text` starts on a row of the pane (0-based row), or null.
const PaneCell* CellOfText(const PaneRows& rows, std::size_t row, const std::string& text);

// The first row (0-based) showing `text`, or -1.
int RowOfText(const PaneRows& rows, const std::string& text);

// How the program is started.
struct SessionSetup {
  fs::path folder{};                       // its working folder
  std::string term = "xterm-256color";     // TERM; empty keeps tmux's own
  std::string locale = "C.UTF-8";          // LC_ALL; empty leaves it unset
  std::vector<std::string> environment{};  // more "NAME=value" assignments
};

// One step of a walk through a program's screens: text to type, then tmux
// key names to press (either may be empty), then what the pane shows once
// the program has taken them.
struct Step {
  std::string typed{};
  std::string keys{};
  std::string shows;
};

// One shell command line in a pane of a private tmux server. A small
// script around it records the terminal modes before and after and the
// exit status, then shows "EXITED:<status>" and keeps the pane open, so
// the last screen can still be read. The destructor kills the server.
class TmuxSession {
 public:
  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Starts `command` (shell syntax allowed) in an 80 x 25 pane. False, with
  // tmux's answer, when the session could not be made.
  ::testing::AssertionResult start(const std::string& command, const SessionSetup& setup);

  // Sends tmux key names separated by spaces ("Down Down Enter", "C-End").
  void keys(const std::string& names) const;
  // Types `literal` character by character.
  void text(const std::string& literal) const;
  // Makes the pane `columns` x `rows` (the program sees SIGWINCH).
  void resize(int columns, int rows) const;

  // The pane as plain text, one line per row.
  std::string screenText() const;
  // The pane with up to `lines` scrolled-off lines above it.
  std::string screenWithHistory(int lines = 100) const;
  // The pane with its attributes (`capture-pane -e`).
  std::string capture() const;
  PaneRows cells() const { return ParseCapture(capture()); }
  // The cells once the program has finished drawing what the last key
  // asked for: it has read since the last keys were sent, every process in
  // the pane's foreground waits for input or a child with no deadline and
  // nothing typed is left unread (or the command has ended), and a marker
  // written to the pane's terminal after that has come through tmux, so
  // that all the program wrote before it is in the pane. A pane that does
  // not settle within `timeout` fails the test, and its last capture is
  // given.
  PaneRows settledCells(std::chrono::milliseconds timeout = kPatience) const;

  // Waits until the pane shows `text` / no longer shows it. On failure the
  // message names the text and prints the pane.
  ::testing::AssertionResult waitForText(const std::string& text,
                                         std::chrono::milliseconds timeout = kPatience) const;
  ::testing::AssertionResult waitUntilGone(const std::string& text,
                                           std::chrono::milliseconds timeout = kPatience) const;

  // Takes the steps in turn, each once the one before has shown; on failure
  // the message says which step did not show and prints the pane.
  ::testing::AssertionResult walk(const std::vector<Step>& steps,
                                  std::chrono::milliseconds timeoutPerStep = kPatience) const;

  // Waits until the cells meet `condition`; on failure the message says
  // `what` was awaited and prints the pane.
  ::testing::AssertionResult waitForCells(const std::function<bool(const PaneRows&)>& condition,
                                          const std::string& what,
                                          std::chrono::milliseconds timeout = kPatience) const;

  // Waits for the command to end; its exit status, or nothing after
  // `timeout`. Once it has ended the terminal modes can be read.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = kPatience) const;
  // `stty -g` just before the command started and just after it ended
  // (empty until then).
  std::string terminalModesBefore() const;
  std::string terminalModesAfter() const;

  // Whether the pane shows the terminal's alternate screen, and its cursor.
  bool alternateScreenOn() const;
  bool cursorVisible() const;

  // Runs any other tmux command on this server; its output and errors.
  std::string tmux(const std::string& arguments) const;

 private:
  // Whether the pane's command waits for a key, with nothing left to draw.
  bool waitsForKey() const;
  // Notes how much the pane's processes have read, before keys are sent.
  void noteKeysSent() const;

  std::string socket_;
  fs::path socketPath_;  // tmux leaves the socket file behind when its server ends
  fs::path scratch_;     // the script, the modes and the status; not the program's folder
  bool started_ = false;
  int panePid_ = 0;   // the pane's first process: the script around the command
  fs::path paneTty_;  // the pane's terminal
  mutable std::optional<long long> readsBeforeKeys_;  // until the program reads them
  mutable int markers_ = 0;
};

}  // namespace e2e
