#include "platform/terminal/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/process/failure.h"
#include "platform/terminal/runtime.h"
#include "platform/process/signal_events.h"
#include "platform/process/termination.h"

extern char** environ;

// glibc 2.35 and later hand the terminal to the child's group in the child,
// before it runs.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 35))
#define BBS_SPAWN_SETS_FOREGROUND 1
#else
#define BBS_SPAWN_SETS_FOREGROUND 0
#endif

namespace {

// Hands the terminal to the child and keeps keyboard signals for it; both
// are given back however the run ends.
class TerminalLoan {
 public:
  TerminalLoan() {
    // What the program drew last (the command shell's way-back line, say) is
    // shown before the child takes over, so it stays above the child's output.
    TheBackend().present(TheScreen());
    TheBackend().suspend();
    signal_events::HoldKeyboardSignals();
  }
  ~TerminalLoan() {
    signal_events::ReleaseKeyboardSignals();
    TheBackend().resume();
  }
  TerminalLoan(const TerminalLoan&) = delete;
  TerminalLoan& operator=(const TerminalLoan&) = delete;
};

// Makes `group` the terminal's foreground process group. SIGTTOU is blocked
// meanwhile: asked from the background (the child has the terminal), the
// call would otherwise stop the program.
void GiveTerminalTo(int terminal, pid_t group) {
  sigset_t ttou;
  sigset_t previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  tcsetpgrp(terminal, group);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// The terminal's foreground while the child runs. When the program has the
// foreground of a terminal on standard input, the child's process group
// gets it: keys and keyboard signals reach the child alone. The program's
// own group gets the terminal back however the run ends, also when the
// child (a job-control shell) handed it on to a group of its own.
class ForegroundLoan {
 public:
  ForegroundLoan() {
    if (isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp()) terminal_ = STDIN_FILENO;
  }
  ~ForegroundLoan() {
    if (terminal_ >= 0) GiveTerminalTo(terminal_, getpgrp());
  }
  ForegroundLoan(const ForegroundLoan&) = delete;
  ForegroundLoan& operator=(const ForegroundLoan&) = delete;
  // The terminal to hand over, or -1.
  int terminal() const { return terminal_; }

 private:
  int terminal_ = -1;
};

// Spawn attributes giving the child the default handling of every signal
// the program handles or ignores, no blocked signals, and a process group of
// its own, so that a child that must be ended can be ended with everything
// it started; with a terminal to hand over, that group has the terminal's
// foreground (set in the child before it runs, so that it never reads the
// terminal from the background).
class ChildSpawnSetup {
 public:
  explicit ChildSpawnSetup(int terminal) {
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_init(&actions_);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signalNumber :
         {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ}) {
      sigaddset(&defaults, signalNumber);
    }
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setsigmask(&attributes_, &noneBlocked);
    posix_spawnattr_setpgroup(&attributes_, 0);
    posix_spawnattr_setflags(&attributes_,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
#if BBS_SPAWN_SETS_FOREGROUND
    if (terminal >= 0) posix_spawn_file_actions_addtcsetpgrp_np(&actions_, terminal);
#else
    (void)terminal;
#endif
  }
  ~ChildSpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  ChildSpawnSetup(const ChildSpawnSetup&) = delete;
  ChildSpawnSetup& operator=(const ChildSpawnSetup&) = delete;
  const posix_spawnattr_t* attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
};

int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return 1;
}

constexpr int kStepMs = 20;

// The child process, the leader of its own process group.
struct Child {
  pid_t pid = 0;

  // Signals the whole group.
  void signal(int signalNumber) const { kill(-pid, signalNumber); }
  // Whether the child has ended and been collected, and no process is left
  // in its group that could be signalled; waits up to `limitMs` for that.
  bool endsWithin(int limitMs, bool& collected) const {
    for (int waited = 0;; waited += kStepMs) {
      int waitStatus = 0;
      if (!collected && waitpid(pid, &waitStatus, WNOHANG) == pid) collected = true;
      if (collected && kill(-pid, 0) != 0) return true;
      if (waited >= limitMs) return false;
      usleep(kStepMs * 1000);
    }
  }
};

// Ends the child on the program's ending signal: the signal itself, then a
// hang-up (interactive shells ignore SIGTERM but end on SIGHUP, and hang up
// their own jobs), then SIGKILL, each given a short moment, so that the
// program still ends within a second. Stopped processes are continued to
// receive the signals.
void EndChild(const Child& child, int ending) {
  constexpr int kGraceMs = 400;
  constexpr int kHangUpMs = 200;
  constexpr int kKillMs = 200;
  bool collected = false;
  child.signal(ending);
  child.signal(SIGCONT);
  if (child.endsWithin(kGraceMs, collected)) return;
  child.signal(SIGHUP);
  child.signal(SIGCONT);
  if (child.endsWithin(kHangUpMs, collected)) return;
  child.signal(SIGKILL);
  child.endsWithin(kKillMs, collected);
}

// Waits for the child to end. A child stopped from the terminal (Ctrl-Z in
// an editor) is continued at once: the program has no job control to offer,
// and a stopped child would keep the terminal with nobody reading it.
// Should the program be told to end meanwhile (SIGTERM, or SIGHUP when the
// terminal goes), the child and its group are ended first (EndChild).
int WaitForChild(const Child& child, const std::string& interpreter) {
  int waitStatus = 0;
  for (;;) {
    const pid_t done = waitpid(child.pid, &waitStatus, WNOHANG | WUNTRACED);
    if (done == child.pid) {
      if (!WIFSTOPPED(waitStatus)) return waitStatus;
      // A stop someone asked for with SIGSTOP is left to them.
      if (WSTOPSIG(waitStatus) != SIGSTOP) child.signal(SIGCONT);
      continue;
    }
    if (done < 0 && errno != EINTR) RaiseErrno(errno, "waiting for " + interpreter, interpreter);
    if (const int ending = signal_events::PendingTermination()) {
      EndChild(child, ending);
      StopIfTerminationPending();
    }
    // The wake-up pipe and SIGCHLD are not needed: a short sleep between
    // looks costs nothing next to the child's run.
    usleep(kStepMs * 1000);
  }
}

int RunInterpreter(const std::vector<std::string>& arguments) {
  const std::string interpreter = CommandInterpreter();
  std::vector<std::string> words{interpreter};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  TerminalLoan loan;
  ForegroundLoan foreground;
  ChildSpawnSetup setup(foreground.terminal());
  Child child;
  int error = posix_spawnp(&child.pid, interpreter.c_str(), setup.actions(), setup.attributes(), argv.data(),
                           environ);
  if (error != 0) {
    // A missing interpreter is "file not found"; other reasons map as usual.
    int number = error == ENOENT ? 53 : FailureNumberFromErrno(error);
    throw Failure(number, "cannot start " + interpreter + ": " + std::strerror(error), interpreter);
  }
#if !BBS_SPAWN_SETS_FOREGROUND
  // Later than in the child itself: a child that reads the terminal first
  // is stopped, and continued by the wait.
  if (foreground.terminal() >= 0) GiveTerminalTo(foreground.terminal(), child.pid);
#endif
  return StatusOf(WaitForChild(child, interpreter));
}

}  // namespace

std::string CommandInterpreter() {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "/bin/sh";
}

int RunThroughInterpreter(const std::string& commandLine) { return RunInterpreter({"-c", commandLine}); }

int RunInteractiveInterpreter() { return RunInterpreter({}); }

std::string QuoteArgument(const std::string& text) {
  // Inside single quotes nothing is special except the quote itself, which
  // is closed, given escaped, and reopened.
  std::string quoted = "'";
  for (char character : text) {
    if (character == '\'') {
      quoted += "'\\''";
    } else {
      quoted.push_back(character);
    }
  }
  quoted += "'";
  return quoted;
}
