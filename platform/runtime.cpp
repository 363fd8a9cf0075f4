#include "platform/runtime.h"

#include "platform/headless_backend.h"

namespace {

Screen& screenInstance() {
  static Screen screen;
  return screen;
}

HeadlessBackend& defaultBackend() {
  static HeadlessBackend backend;
  return backend;
}

SystemClock& defaultClock() {
  static SystemClock clock;
  return clock;
}

Backend* installedBackend = nullptr;
Clock* installedClock = nullptr;

}  // namespace

Screen& TheScreen() { return screenInstance(); }

Speaker& TheSpeaker() {
  static Speaker speaker;
  return speaker;
}

Backend& TheBackend() { return installedBackend ? *installedBackend : defaultBackend(); }

Clock& TheClock() { return installedClock ? *installedClock : defaultClock(); }

void InstallBackend(Backend* backend) { installedBackend = backend; }

void InstallClock(Clock* clock) { installedClock = clock; }

void Speaker::play(const SoundCue& cue) {
  played_.push_back(cue);
  if (enabled_) TheBackend().bell();
}
