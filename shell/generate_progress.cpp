#include "shell/generate_progress.h"

#include "toolkit/cells.h"
#include "toolkit/windows.h"

void ShowProgressWindow(const std::string& message) {
  MakeWindow(5, 5, 3, 70, ColourAttr(15, 4), 1, 2, 1);
  WindowCentre(1, message);
}

void BeginNewDisplay() { ShowProgressWindow("Generating NEW Display!"); }

void BeginAddedDisplay() { ShowProgressWindow("Updating Display!"); }

void FinishDisplay() { RemoveWindow(); }

void ProgressWindow::finished(long) { FinishDisplay(); }
