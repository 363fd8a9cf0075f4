#include "shell/generate_progress.h"

#include <utility>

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
