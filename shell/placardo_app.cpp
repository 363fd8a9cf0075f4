#include "shell/placardo_app.h"

#include <utility>

#include "platform/process/command_line_guard.h"
#include "platform/process/failure.h"
#include "platform/terminal/terminal_session.h"
#include "settings/settings_files.h"
#include "shell/error_trap.h"
#include "shell/main_screen.h"
#include "shell/placardo_run.h"
#include "toolkit/keyboard.h"
#include "toolkit/line_editor.h"
#include "toolkit/menus.h"
#include "toolkit/screen_image.h"
#include "toolkit/windows.h"

namespace {

// What a guarded step ended with: nothing, a settings file re-created (go on
// at the restart point without a message), or a failure to show.
struct Outcome {
  enum class Kind { Done, Restart, Failed } kind = Kind::Done;
  Failure failure{0};
};

Outcome Failed(Failure failure) { return {Outcome::Kind::Failed, std::move(failure)}; }

template <typename Step>
Outcome Guarded(Step&& step) {
  try {
    step();
    return {};
  } catch (const SettingsRecreated&) {
    return {Outcome::Kind::Restart, Failure(0)};
  } catch (...) {
    // The failures of the files, of memory and of the system; anything
    // else (ProgramExit) goes on.
    return Failed(CurrentFailure());
  }
}

// Shows the error window for a failure; a failure while showing it (the
// same trap) is shown in turn, until one window has been acknowledged.
void Recover(Outcome outcome) {
  while (outcome.kind != Outcome::Kind::Done) {
    if (outcome.kind == Outcome::Kind::Restart) {
      EmptyWindowStack();
      return;
    }
    const Failure failure = outcome.failure;
    outcome = Guarded([&failure] { errorTrap(failure); });
  }
}

void StartUp() {
  StartRunHere();
  ConfigureWindowStack(15, 12000);
  VideoInit();
  ProgramMenu().items.clear();
}

// The restart point: normal colours, item 1, no hot keys.
void RestartPoint() {
  NormalColours = TextColours{14, 1};
  CurrentMenuItem() = 1;
  FunctionKeysOff();
}

}  // namespace

int runPlacardo() {
  try {
    StartUp();
    Recover(Guarded([] { loadSettings(MissingSettings::Created, ThePlacardoRun().workingFolder); }));
    // What the recovery of an interrupted generation did, on the error
    // window before the title windows.
    if (const auto recovery = TakeStartRecovery()) Recover(Guarded([&] { showRecoveryWindow(*recovery); }));
    bool firstPass = true;
    for (;;) {
      const bool withTone = firstPass;
      firstPass = false;
      Recover(Guarded([withTone] {
        RestartPoint();
        drawMainScreen(withTone);
        showTitleWindows();
        runMainMenu();
      }));
    }
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}
