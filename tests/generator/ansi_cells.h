#pragma once
// Display files as a caller's terminal shows them, for tests that check
// what a caller sees rather than the bytes.

#include <string>
#include <vector>

// One cell: a character and a PC attribute (bits 0-2 foreground, 3 bright,
// 4-6 background, 7 blink).
struct Cell {
  char character;
  unsigned colour;
};

// The cells of one ANSI row as an ANSI terminal shows them, from grey on
// black: ESC "[" ... "m" sets colours (0, 1, 5, 22, 25, 30-37, 39, 40-47,
// 49); every other byte is a character.
std::vector<Cell> CellsOf(const std::string& row);

// The rows of a file, without their CR LF.
std::vector<std::string> RowsOf(const std::string& file);
