#include "platform/terminal/terminal_session.h"

#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "platform/terminal/runtime.h"
#include "platform/process/signal_events.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminal_restore_guard.h"
#include "platform/text/printable_name.h"

namespace {

// The guard of the running session, so that a program calling exit()
// directly still leaves the terminal as it found it.
TerminalRestoreGuard* activeGuard = nullptr;

extern "C" void RestoreAtExit() {
  if (activeGuard) activeGuard->restore();
}

void ApplySoundSetting() {
  const char* sound = std::getenv("BBS_SOUND");
  if (sound && strcasecmp(sound, "off") == 0) TheSpeaker().setEnabled(false);
}

}  // namespace

int RunOnTerminal(const char* programName, const std::function<int()>& program, bool clearOnExit) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s: must be started on a terminal\n", programName);
    return 2;
  }

  TerminalRestoreGuard guard;
  activeGuard = &guard;
  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(RestoreAtExit) == 0;
  guard.add([] { activeGuard = nullptr; });

  if (!signal_events::Install()) {
    std::fprintf(stderr, "%s: cannot set up signal handling\n", programName);
    return 1;
  }
  guard.add([] { signal_events::Uninstall(); });

  // The modes the terminal had, put back last whatever curses did.
  termios original{};
  if (tcgetattr(STDIN_FILENO, &original) == 0) {
    guard.add([original] { tcsetattr(STDIN_FILENO, TCSADRAIN, &original); });
    signal_events::ArmCrashRestore(STDIN_FILENO);
  }

  std::unique_ptr<TerminalBackend> backend;
  try {
    backend = std::make_unique<TerminalBackend>();
  } catch (const TerminalUnavailable& problem) {
    guard.restore();
    std::fprintf(stderr, "%s: %s\n", programName, PrintableName(problem.what()).c_str());
    return 3;
  }
  TerminalBackend* terminal = backend.get();
  guard.add([terminal, clearOnExit] {
    // A screen left standing is the one the program drew last, even if it
    // ended without waiting for another key.
    if (!clearOnExit) terminal->present(TheScreen());
    terminal->close(clearOnExit);
  });
  Backend* const before = Install(terminal);
  guard.add([before] { Install(before); });
  ApplySoundSetting();

  int status = 0;
  std::string failure;
  try {
    status = program();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  } catch (const std::exception& error) {
    failure = error.what();
    status = 1;
  } catch (...) {
    failure = "stopped by an unexpected failure";
    status = 1;
  }
  guard.restore();
  // A failure's words may hold a path or a terminal type as the system
  // spells it.
  if (!failure.empty()) std::fprintf(stderr, "%s: %s\n", programName, PrintableName(failure).c_str());
  return status;
}
