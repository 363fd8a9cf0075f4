#pragma once
// The program-wide platform objects: the in-memory screen, the installed
// speaker, backend and clock. A program installs the terminal backend at
// start; tests install a headless one.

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

// Installs a backend, clock or speaker (not owned); nullptr puts the
// defaults back.
void InstallBackend(Backend* backend);
void InstallClock(Clock* clock);
void InstallSpeaker(Speaker* speaker);

// A backend, clock or speaker installed (not owned) for as long as this
// object lives: the one installed before comes back on every way out, so a
// run that throws leaves nothing pointing at an object that is gone.
class ScopedInstall {
 public:
  explicit ScopedInstall(Backend& backend);
  explicit ScopedInstall(Clock& clock);
  explicit ScopedInstall(Speaker& speaker);
  ~ScopedInstall();
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;

 private:
  Backend* backend_ = nullptr;  // what was installed before, of the one kind this installs
  Clock* clock_ = nullptr;
  Speaker* speaker_ = nullptr;
  enum class Kind { Backend, Clock, Speaker } kind_;
};
