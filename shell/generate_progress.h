#pragma once
// The red progress window that stands while a display is written. A style
// opens the window (BeginNewDisplay, BeginAddedDisplay or
// ShowProgressWindow) and hands it to a ProgressWindow, which the display
// engine writes the display with as its observer; the observer removes the
// window (FinishDisplay) once the engine reports the display files in place.
// After a failure the window drops off the window stack as the failure
// unwinds it, and stays on the screen under the error window.

#include <string>

#include "generator/generation_observer.h"
#include "toolkit/windows.h"

// The one-line window, white on red, with the message centred on its row.
ScopedWindow ShowProgressWindow(const std::string& message);

// "Generating NEW Display!"
ScopedWindow BeginNewDisplay();
// "Updating Display!"
ScopedWindow BeginAddedDisplay();
// Removes the progress window once the display files are closed.
void FinishDisplay(ScopedWindow& window);

// The engine's observer while the progress window stands; holds the window
// until the display is finished, or until it goes itself.
class ProgressWindow : public GenerationObserver {
 public:
  explicit ProgressWindow(ScopedWindow window);
  void finished(long lines) override;

 private:
  ScopedWindow window_;
};
