#pragma once
// The seam between the programs and whatever shows the screen and yields
// keys: the terminal in a real run, a script in tests. Screens never see it;
// the toolkit calls it when it waits for a key or paces an animation.

#include "platform/keys/keycode.h"
#include "platform/terminal/screen.h"

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the grid as it is now. Called when the program is about to wait
  // for a key; a terminal sends only what changed since the last present.
  virtual void present(const Screen& screen) = 0;
  // Shows one frame of an animation; a terminal paces these so that the
  // whole animation stays short and visible.
  virtual void presentFrame(const Screen& screen) = 0;
  // The next key, waiting at most timeoutMs milliseconds (negative: until a
  // key comes). Returns an empty KeyCode when none came in time. The wait
  // sleeps in the operating system.
  virtual KeyCode readKey(int timeoutMs) = 0;
  // Hands the terminal to a child process (restoring its normal modes) and
  // takes it back afterwards, repainting everything on resume.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // The audible signal for a sound cue where no real tone can be played.
  virtual void bell() = 0;
  // False for a display without colours, which counts as the monochrome
  // adapter.
  virtual bool hasColours() const = 0;
};
