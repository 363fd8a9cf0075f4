#pragma once
// The 80 x 25 text screen held in memory. Every direct-cell write and every
// console print of both programs lands here; a Backend presents the grid.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kScreenCells = kScreenRows * kScreenColumns;

// One character cell: a code page 437 character and its attribute byte
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct ScreenCell {
  std::uint8_t character = 32;
  std::uint8_t attribute = 7;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// Attribute byte for a foreground 0-31 (16 and more blink) on a background;
// fg + 16 x bg, plus 112 when fg is above 15. No range test: a background
// above 7 spills into the blink bit, exactly as the PC attribute does.
constexpr std::uint8_t AttributeFor(int foreground, int background) {
  // Unsigned arithmetic wraps instead of overflowing for numbers read from a
  // hand-edited file; only the low byte counts anyway.
  unsigned value = static_cast<unsigned>(foreground) + 16u * static_cast<unsigned>(background) +
                   (foreground > 15 ? 112u : 0u);
  return static_cast<std::uint8_t>(value & 0xFFu);
}

// Scan-line shape of the text cursor: a thin bar (overwrite typing) or a tall
// block (insert typing).
enum class CursorShape { ThinBar, TallBlock };

class Screen {
 public:
  Screen();

  // Cells by 1-based position; nullptr outside the grid.
  ScreenCell* cellAt(int row, int column);
  const ScreenCell* cellAt(int row, int column) const;
  // Cells by 0-based linear index (row * 80 + column); nullptr outside.
  ScreenCell* cellAtIndex(int index);
  const std::array<ScreenCell, kScreenCells>& cells() const { return cells_; }

  // Console: a cursor (1-based) and a current print colour.
  void locate(int row, int column);  // clamped to the grid
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorShape(CursorShape shape) { cursorShape_ = shape; }
  CursorShape cursorShape() const { return cursorShape_; }

  void setPrintColour(int foreground, int background);
  int printForeground() const { return printForeground_; }
  int printBackground() const { return printBackground_; }
  std::uint8_t printAttribute() const { return AttributeFor(printForeground_, printBackground_); }

  // Prints bytes at the cursor in the print colour and advances the cursor.
  // Every byte is a glyph (no control codes are interpreted). At the end of a
  // row printing continues on the next row; the screen never scrolls: past
  // the last cell the cursor stays on (25, 80).
  void print(std::string_view text);
  // Moves the cursor to column 1 of the next row (row 25 stays row 25).
  void newLine();
  // Fills the screen with blanks in the print colour; cursor to (1, 1).
  void clear();

  // Rows as UTF-8 text through the code page 437 table, for dumps and tests.
  std::string rowText(int row) const;

 private:
  std::array<ScreenCell, kScreenCells> cells_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  CursorShape cursorShape_ = CursorShape::ThinBar;
  int printForeground_ = 7;
  int printBackground_ = 0;
};
