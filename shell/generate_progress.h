#pragma once
// The red progress window that stands while a display is written. It is the
// observer of the engine's generation: shown before the engine opens
// anything, removed when the engine reports the display files in place.
// After a failure the window is left to the error trap, which drops every
// open window.

#include <string>

#include "generator/generation_observer.h"

class ProgressWindow : public GenerationObserver {
 public:
  // The window of row 5, column 5, 3 x 70, white on red, with the message
  // centred on its one row.
  explicit ProgressWindow(const std::string& message);
  // Removes the window once the display files are closed.
  void finished(long lines) override;
};

// The messages of the internal styles' windows.
inline constexpr const char* kNewDisplayMessage = "Generating NEW Display!";
inline constexpr const char* kAddedDisplayMessage = "Updating Display!";
