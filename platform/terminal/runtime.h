#pragma once
// The program-wide platform objects: the in-memory screen, the installed
// speaker, backend and clock. A program installs the terminal backend at
// start; tests install a headless one.

#include <type_traits>

#include "platform/terminal/backend.h"
#include "platform/process/clock.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/speaker.h"

Screen& TheScreen();
Speaker& TheSpeaker();
// The installed backend; until one is installed, one that shows nothing and
// refuses to wait for a key (std::logic_error), so nothing can hang on it.
Backend& TheBackend();
Clock& TheClock();

// Each installs a backend, clock or speaker (not owned), nullptr the
// default, and returns the one installed before (nullptr for the default).
Backend* Install(Backend* backend);
Clock* Install(Clock* clock);
Speaker* Install(Speaker* speaker);

// A backend, clock or speaker installed (not owned) for as long as this
// object lives: the one installed before comes back on every way out, so a
// run that throws leaves nothing pointing at an object that is gone.
template <typename Thing>
class ScopedInstall {
 public:
  explicit ScopedInstall(std::type_identity_t<Thing>& thing) : before_(Install(&thing)) {}
  ~ScopedInstall() { Install(before_); }
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;

 private:
  Thing* before_;  // what was installed before
};
// A kind of its own (a test's clock) is installed in the place of its base.
ScopedInstall(Backend&) -> ScopedInstall<Backend>;
ScopedInstall(Clock&) -> ScopedInstall<Clock>;
ScopedInstall(Speaker&) -> ScopedInstall<Speaker>;
