#include "toolkit/console.h"

#include "platform/terminal/runtime.h"

void SetPrintColour(int foreground, int background) { TheScreen().setPrintColour(foreground, background); }

void PrintAt(int row, int col, const std::string& text) {
  TheScreen().locate(row, col);
  TheScreen().print(text);
}

void PrintAt(int row, int col, int foreground, int background, const std::string& text) {
  SetPrintColour(foreground, background);
  PrintAt(row, col, text);
}

void ClearScreen() { TheScreen().clear(); }
