#pragma once
// Console printing: text at a position in the current print colour, as the
// line editor prints; the cursor ends after the text.

#include <string>

void SetPrintColour(int foreground, int background);
// Moves the cursor to (row, col) and prints text there in the print colour.
void PrintAt(int row, int col, const std::string& text);
// The same in the print colour foreground on background, which stays the
// print colour afterwards.
void PrintAt(int row, int col, int foreground, int background, const std::string& text);
// Blanks the whole screen in the print colour.
void ClearScreen();
