#include "shell/generate_progress.h"

#include <utility>

#include "platform/terminal/runtime.h"

#include "shell/one_line_form.h"
#include "toolkit/cells.h"

ScopedWindow ShowProgressWindow(const std::string& message) {
  ScopedWindow window(kOneLineWindow, ColourAttr(15, 4), 1, 2, 1);
  WindowCentre(1, message);
  return window;
}

ScopedWindow BeginNewDisplay() { return ShowProgressWindow("Generating NEW Display!"); }

ScopedWindow BeginAddedDisplay() { return ShowProgressWindow("Updating Display!"); }

void FinishDisplay(ScopedWindow& window) { window.close(); }

ProgressWindow::ProgressWindow(ScopedWindow window) : window_(std::move(window)) {}

void ProgressWindow::finished(long) { FinishDisplay(window_); }

void ProgressWindow::waitingFor(const std::string& other) {
  // The window's row holds 68 characters; the screen is shown at once, as
  // the wait may be long and no key is read meanwhile.
  const std::string message = "Waiting for " + other + "...";
  WindowCentre(1, std::string(66, ' '));
  WindowCentre(1, message.substr(0, 66));
  TheBackend().present(TheScreen());
}
