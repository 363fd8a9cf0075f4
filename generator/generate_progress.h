#pragma once
// The red progress window that stands while a display is written. The
// generator core opens, writes and closes the display files in one call, so
// a style shows the window, has the core write the display and removes the
// window: BeginNewDisplay or BeginAddedDisplay, the core's write call, then
// FinishDisplay. After a failure the window is left to the error trap, which
// drops every open window.

#include <string>

// The window of row 5, column 5, 3 x 70, white on red, with the message
// centred on its one row.
void ShowProgressWindow(const std::string& message);

// "Generating NEW Display!"
void BeginNewDisplay();
// "Updating Display!"
void BeginAddedDisplay();
// Removes the progress window once the display files are closed.
void FinishDisplay();
