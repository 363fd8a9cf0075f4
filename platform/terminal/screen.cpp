#include "platform/terminal/screen.h"

#include <algorithm>

#include "platform/text/cp437.h"

Screen::Screen() { cells_.fill(ScreenCell{32, 7}); }

ScreenCell* Screen::cellAt(int row, int column) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return nullptr;
  return &cells_[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
}

const ScreenCell* Screen::cellAt(int row, int column) const {
  return const_cast<Screen*>(this)->cellAt(row, column);
}

ScreenCell* Screen::cellAtIndex(int index) {
  if (index < 0 || index >= kScreenCells) return nullptr;
  return &cells_[static_cast<std::size_t>(index)];
}

void Screen::locate(int row, int column) {
  cursorRow_ = std::clamp(row, 1, kScreenRows);
  cursorColumn_ = std::clamp(column, 1, kScreenColumns);
}

void Screen::setPrintColour(int foreground, int background) {
  printForeground_ = foreground;
  printBackground_ = background;
}

void Screen::print(std::string_view text) {
  const std::uint8_t attribute = printAttribute();
  for (char byte : text) {
    *cellAt(cursorRow_, cursorColumn_) = ScreenCell{static_cast<std::uint8_t>(byte), attribute};
    if (cursorColumn_ < kScreenColumns) {
      ++cursorColumn_;
    } else if (cursorRow_ < kScreenRows) {
      cursorColumn_ = 1;
      ++cursorRow_;
    }
  }
}

void Screen::newLine() {
  cursorColumn_ = 1;
  if (cursorRow_ < kScreenRows) ++cursorRow_;
}

void Screen::clear() {
  cells_.fill(ScreenCell{32, printAttribute()});
  cursorRow_ = 1;
  cursorColumn_ = 1;
}

std::string Screen::rowText(int row) const {
  std::string out;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const ScreenCell* cell = cellAt(row, column);
    out += cell ? Cp437ToUtf8(cell->character) : std::string();
  }
  return out;
}
