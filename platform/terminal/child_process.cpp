#include "platform/terminal/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/system/failure.h"
#include "platform/terminal/runtime.h"
#include "platform/system/signal_events.h"
#include "platform/system/termination.h"

extern char** environ;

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

// Spawn attributes giving the child the default handling of every signal
// the program handles or ignores, and no blocked signals.
class ChildSignalSetup {
 public:
  ChildSignalSetup() {
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signalNumber : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGPIPE, SIGTSTP}) {
      sigaddset(&defaults, signalNumber);
    }
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setsigmask(&attributes_, &noneBlocked);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~ChildSignalSetup() { posix_spawnattr_destroy(&attributes_); }
  ChildSignalSetup(const ChildSignalSetup&) = delete;
  ChildSignalSetup& operator=(const ChildSignalSetup&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

int StatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return 1;
}

// Waits for the child to end. Should the program be told to end meanwhile
// (SIGTERM, or SIGHUP when the terminal goes), the child is told the same and
// given a moment to leave, then the program ends without waiting longer: a
// child that ignores the signal keeps running on its own.
int WaitForChild(pid_t child, const std::string& interpreter) {
  constexpr int kGraceMs = 1000;
  constexpr int kStepMs = 20;
  int waitStatus = 0;
  for (;;) {
    const pid_t done = waitpid(child, &waitStatus, WNOHANG);
    if (done == child) return waitStatus;
    if (done < 0 && errno != EINTR) RaiseErrno(errno, "waiting for " + interpreter, interpreter);
    if (const int ending = signal_events::PendingTermination()) {
      kill(child, ending);
      for (int waited = 0; waited < kGraceMs; waited += kStepMs) {
        if (waitpid(child, &waitStatus, WNOHANG) == child) break;
        usleep(kStepMs * 1000);
      }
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
  ChildSignalSetup signals;
  pid_t child = 0;
  int error = posix_spawnp(&child, interpreter.c_str(), nullptr, signals.get(), argv.data(), environ);
  if (error != 0) {
    // A missing interpreter is "file not found"; other reasons map as usual.
    int number = error == ENOENT ? 53 : FailureNumberFromErrno(error);
    throw Failure(number, "cannot start " + interpreter + ": " + std::strerror(error), interpreter);
  }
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
