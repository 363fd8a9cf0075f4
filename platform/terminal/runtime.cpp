#include "platform/terminal/runtime.h"

#include <stdexcept>
#include <utility>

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

Backend* Install(Backend* backend) { return std::exchange(installedBackend, backend); }

Clock* Install(Clock* clock) { return std::exchange(installedClock, clock); }

Speaker* Install(Speaker* speaker) { return std::exchange(installedSpeaker, speaker); }

void Speaker::play(const SoundCue&) {
  if (enabled_) TheBackend().bell();
}
