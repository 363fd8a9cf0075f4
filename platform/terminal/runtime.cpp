#include "platform/terminal/runtime.h"

#include <stdexcept>

namespace {

// What the programs see before a terminal is installed: nothing is shown,
// and a wait for a key is a fault of the caller rather than a silent hang.
class NoTerminal : public Backend {
 public:
  void present(const Screen&) override {}
  void presentFrame(const Screen&) override {}
  KeyCode readKey(int timeoutMs) override {
    if (timeoutMs < 0) throw std::logic_error("no terminal is installed to wait for a key on");
    return KeyCode();
  }
  void suspend() override {}
  void resume() override {}
  void bell() override {}
  bool hasColours() const override { return true; }
};

Screen& screenInstance() {
  static Screen screen;
  return screen;
}

NoTerminal& defaultBackend() {
  static NoTerminal backend;
  return backend;
}

SystemClock& defaultClock() {
  static SystemClock clock;
  return clock;
}

Speaker& defaultSpeaker() {
  static Speaker speaker;
  return speaker;
}

Backend* installedBackend = nullptr;
Clock* installedClock = nullptr;
Speaker* installedSpeaker = nullptr;

}  // namespace

Screen& TheScreen() { return screenInstance(); }

Speaker& TheSpeaker() { return installedSpeaker ? *installedSpeaker : defaultSpeaker(); }

Backend& TheBackend() { return installedBackend ? *installedBackend : defaultBackend(); }

Clock& TheClock() { return installedClock ? *installedClock : defaultClock(); }

void InstallBackend(Backend* backend) { installedBackend = backend; }

void InstallClock(Clock* clock) { installedClock = clock; }

void InstallSpeaker(Speaker* speaker) { installedSpeaker = speaker; }

ScopedInstall::ScopedInstall(Backend& backend) : backend_(installedBackend), kind_(Kind::Backend) {
  installedBackend = &backend;
}

ScopedInstall::ScopedInstall(Clock& clock) : clock_(installedClock), kind_(Kind::Clock) {
  installedClock = &clock;
}

ScopedInstall::ScopedInstall(Speaker& speaker) : speaker_(installedSpeaker), kind_(Kind::Speaker) {
  installedSpeaker = &speaker;
}

ScopedInstall::~ScopedInstall() {
  switch (kind_) {
    case Kind::Backend:
      installedBackend = backend_;
      break;
    case Kind::Clock:
      installedClock = clock_;
      break;
    case Kind::Speaker:
      installedSpeaker = speaker_;
      break;
  }
}

void Speaker::play(const SoundCue&) {
  if (enabled_) TheBackend().bell();
}
