#include "platform/process/signal_events.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <utility>

#include "platform/process/unique_fd.h"

namespace signal_events {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The self-pipe. The handlers only read the write end's number.
UniqueFd wakeRead;
UniqueFd wakeWrite;
volatile std::sig_atomic_t terminationSignal = 0;
volatile std::sig_atomic_t resizePending = 0;
struct sigaction previousEnding[3];
struct sigaction previousResize;
struct sigaction previousPipe;
struct sigaction previousFileSize;
struct sigaction heldInterrupt;
struct sigaction heldQuit;
int holdDepth = 0;
bool resizeHandled = false;
bool keptUntilExit = false;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousCrash[5];
bool crashArmed = false;
int crashFd = -1;
termios crashModes{};
volatile sig_atomic_t keyboardProtocolPushed = 0;

extern "C" void OnCrash(int signalNumber) {
  // Only async-signal-safe calls: restore the modes, reset the display,
  // then let the signal take its default course.
  tcsetattr(crashFd, TCSANOW, &crashModes);
  if (keyboardProtocolPushed) {
    static const char pop[] = "\x1b[<u";
    [[maybe_unused]] ssize_t popped = write(STDOUT_FILENO, pop, sizeof pop - 1);
  }
  static const char reset[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l\r\n";
  [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, reset, sizeof reset - 1);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void DisarmCrashRestore() {
  if (!crashArmed) return;
  for (int i = 0; i < 5; ++i) sigaction(kCrashSignals[i], &previousCrash[i], nullptr);
  crashArmed = false;
}

void WakeWaiter() {
  int savedErrno = errno;
  char byte = 1;
  // The pipe is non-blocking: when it is full the waiter is already awake.
  [[maybe_unused]] ssize_t written = write(wakeWrite.get(), &byte, 1);
  errno = savedErrno;
}

extern "C" void OnEndingSignal(int signalNumber) {
  if (terminationSignal == 0) terminationSignal = signalNumber;
  WakeWaiter();
}

extern "C" void OnResize(int) {
  resizePending = 1;
  WakeWaiter();
}

void SetHandler(int signalNumber, void (*handler)(int), struct sigaction* previous, int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signalNumber, &action, previous);
}

}  // namespace

bool Install(Resize resize) {
  if (wakeRead) return true;
  std::optional<PipeEnds> ends = OpenPipe(O_NONBLOCK);
  if (!ends) return false;
  wakeRead = std::move(ends->read);
  wakeWrite = std::move(ends->write);
  terminationSignal = 0;
  resizePending = 0;
  // An ending signal interrupts whatever system call is blocked (no
  // SA_RESTART): a write to a pipe nobody empties, a wait for a child. The
  // call fails with EINTR and its caller checks PendingTermination. A resize
  // only needs to wake poll(); other calls simply go on.
  for (int i = 0; i < 3; ++i) SetHandler(kEndingSignals[i], OnEndingSignal, &previousEnding[i], 0);
  resizeHandled = resize == Resize::Noticed;
  if (resizeHandled) SetHandler(SIGWINCH, OnResize, &previousResize, SA_RESTART);
  // A display file that is a pipe whose reader has gone must fail the write
  // (an I/O error for the error window), not end the program unrestored.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previousPipe);
  // Likewise a write beyond the file size limit (RLIMIT_FSIZE: ulimit -f,
  // limits.conf, systemd's LimitFSIZE) must fail with EFBIG, reported as a
  // full disk with every file as it was, not kill the program without a
  // word in the middle of a file.
  sigaction(SIGXFSZ, &ignore, &previousFileSize);
  return true;
}

void Uninstall() {
  if (!wakeRead) return;
  while (holdDepth > 0) ReleaseKeyboardSignals();
  DisarmCrashRestore();
  if (keptUntilExit) {
    // The pipe too is the exit's to close; a late signal's byte goes
    // nowhere.
    wakeRead.release();
    wakeWrite.release();
    return;
  }
  for (int i = 0; i < 3; ++i) sigaction(kEndingSignals[i], &previousEnding[i], nullptr);
  if (resizeHandled) sigaction(SIGWINCH, &previousResize, nullptr);
  sigaction(SIGPIPE, &previousPipe, nullptr);
  sigaction(SIGXFSZ, &previousFileSize, nullptr);
  wakeRead.reset();
  wakeWrite.reset();
}

void KeepUntilExit() { keptUntilExit = true; }

bool Installed() { return static_cast<bool>(wakeRead); }

int WakeFd() { return wakeRead.get(); }

void DrainWake() {
  if (!wakeRead) return;
  char buffer[64];
  while (read(wakeRead.get(), buffer, sizeof buffer) > 0) {
  }
}

int PendingTermination() { return terminationSignal; }

bool TakeResize() {
  if (resizePending == 0) return false;
  resizePending = 0;
  return true;
}

void HoldKeyboardSignals() {
  if (holdDepth++ > 0) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &heldInterrupt);
  sigaction(SIGQUIT, &ignore, &heldQuit);
}

void ReleaseKeyboardSignals() {
  if (holdDepth == 0 || --holdDepth > 0) return;
  sigaction(SIGINT, &heldInterrupt, nullptr);
  sigaction(SIGQUIT, &heldQuit, nullptr);
}

void ArmCrashRestore(int terminalFd) {
  if (crashArmed || tcgetattr(terminalFd, &crashModes) != 0) return;
  crashFd = terminalFd;
  for (int i = 0; i < 5; ++i) {
    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(kCrashSignals[i], &action, &previousCrash[i]);
  }
  crashArmed = true;
}

void SetKeyboardProtocolPushed(bool pushed) { keyboardProtocolPushed = pushed ? 1 : 0; }

void ClearTermination() { terminationSignal = 0; }

}  // namespace signal_events
