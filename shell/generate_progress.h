#pragma once
// The red progress window that stands while a display is written. A style
// shows the window (BeginNewDisplay, BeginAddedDisplay or
// ShowProgressWindow), has the display engine write the display with a
// ProgressWindow as its observer, and the observer removes the window
// (FinishDisplay) once the engine reports the display files in place. After
// a failure the window is left to the error trap, which drops every open
// window.

#include <string>

#include "generator/generation_observer.h"

// The window of row 5, column 5, 3 x 70, white on red, with the message
// centred on its one row.
void ShowProgressWindow(const std::string& message);

// "Generating NEW Display!"
void BeginNewDisplay();
// "Updating Display!"
void BeginAddedDisplay();
// Removes the progress window once the display files are closed.
void FinishDisplay();

// The engine's observer while the progress window stands.
class ProgressWindow : public GenerationObserver {
 public:
  void finished(long lines) override;
};
