#include "toolkit/cells.h"

#include <algorithm>

#include "platform/terminal/runtime.h"

namespace {

// The cell at a 1-based position, or nullptr when it lies off the grid, so
// that a block reaching past an edge is clipped there.
ScreenCell* CellOrNull(int row, int col) { return TheScreen().cellAt(row, col); }

std::uint8_t AttrByte(int attr) { return static_cast<std::uint8_t>(attr & 0xFF); }

// The rows (or columns) a block of the given extent covers on the grid, as a
// half-open range; empty when the block misses the grid. Worked out in 64
// bits so that no position or size can overflow, and so that a huge block
// costs no more than the grid it lands on.
struct GridSpan {
  int first;
  int end;
};

GridSpan SpanOnGrid(long long start, long long extent, int gridSize) {
  const long long first = std::max(start, 1LL);
  const long long end = std::min(start + extent, gridSize + 1LL);
  if (end <= first) return {1, 1};
  return {static_cast<int>(first), static_cast<int>(end)};
}

// Frame styles 1-5, in the order top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right.
constexpr FrameGlyphs kFrameStyles[5] = {
    {218, 196, 191, 179, 179, 192, 196, 217},  // single line
    {201, 205, 187, 186, 186, 200, 205, 188},  // double line
    {214, 196, 183, 186, 186, 211, 196, 189},  // double sides, single top and bottom
    {213, 205, 184, 179, 179, 212, 205, 190},  // single sides, double top and bottom
    {17, 205, 187, 186, 186, 200, 205, 188},   // double line, arrow in the top-left corner
};

// The 0-based index in the linear cell order of a 1-based position.
long long LinearIndex(int row, int col) {
  return (static_cast<long long>(row) - 1) * kScreenColumns + (static_cast<long long>(col) - 1);
}

// Text runs on through the linear cell order, so a long text continues on
// the next row; cells before the first or after the last are dropped.
void WriteRun(long long start, std::string_view text, int attr) {
  const long long first = std::max(start, 0LL);
  const long long end =
      std::min(start + static_cast<long long>(text.size()), static_cast<long long>(kScreenCells));
  for (long long index = first; index < end; ++index) {
    *TheScreen().cellAtIndex(static_cast<int>(index)) =
        ScreenCell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(index - start)]), AttrByte(attr)};
  }
}

}  // namespace

std::uint8_t ColourAttr(int fg, int bg) { return AttributeFor(fg, bg); }

void PutText(int row, int col, std::string_view text, int attr) {
  WriteRun(LinearIndex(row, col), text, attr);
}

void PutCentred(int row, int leftCol, int rightCol, std::string_view text, int attr) {
  if (text.empty()) return;
  const long long length = static_cast<long long>(text.size());
  const long long col = (static_cast<long long>(leftCol) + rightCol) / 2 - length / 2;
  WriteRun((static_cast<long long>(row) - 1) * kScreenColumns + (col - 1), text, attr);
}

namespace {

// Blocks are placed in 64 bits, so that a frame far off the grid (or of a
// size near the integer limits) is clipped rather than overflowing.
void FillSpan(long long row, long long col, long long height, long long width, int charCode, int attr) {
  const ScreenCell value{static_cast<std::uint8_t>(charCode & 0xFF), AttrByte(attr)};
  const GridSpan rows = SpanOnGrid(row, height, kScreenRows);
  const GridSpan cols = SpanOnGrid(col, width, kScreenColumns);
  for (int r = rows.first; r < rows.end; ++r)
    for (int c = cols.first; c < cols.end; ++c) *CellOrNull(r, c) = value;
}

}  // namespace

void FillBlock(int row, int col, int height, int width, int charCode, int attr) {
  FillSpan(row, col, height, width, charCode, attr);
}

void PaintBlock(int row, int col, int height, int width, int attr) {
  const GridSpan rows = SpanOnGrid(row, height, kScreenRows);
  const GridSpan cols = SpanOnGrid(col, width, kScreenColumns);
  for (int r = rows.first; r < rows.end; ++r)
    for (int c = cols.first; c < cols.end; ++c) CellOrNull(r, c)->attribute = AttrByte(attr);
}

namespace {

// How many slots a rectangle uses from firstSlot on: one per cell, row by
// row, cut short where the store ends.
long long SlotsFor(int height, int width, std::size_t storeSize, int firstSlot) {
  if (height <= 0 || width <= 0 || firstSlot < 0) return 0;
  const long long room = static_cast<long long>(storeSize) - firstSlot;
  return std::clamp(static_cast<long long>(height) * width, 0LL, std::max(room, 0LL));
}

// The screen cell that slot number i of a rectangle stands for, or nullptr
// off the grid.
ScreenCell* CellOfSlot(int row, int col, int width, long long i) {
  const long long r = row + i / width;
  const long long c = col + i % width;
  if (r < 1 || r > kScreenRows || c < 1 || c > kScreenColumns) return nullptr;
  return CellOrNull(static_cast<int>(r), static_cast<int>(c));
}

}  // namespace

void SaveBlock(int row, int col, int height, int width, SaveStore& store, int firstSlot) {
  // Every cell of the rectangle owns a slot, on the grid or not, so that the
  // layout of the slots never depends on clipping.
  const long long slots = SlotsFor(height, width, store.size(), firstSlot);
  for (long long i = 0; i < slots; ++i) {
    const ScreenCell* cell = CellOfSlot(row, col, width, i);
    store[static_cast<std::size_t>(firstSlot + i)] =
        cell ? static_cast<std::uint16_t>(cell->character | (cell->attribute << 8)) : std::uint16_t{0x0720};
  }
}

void RestoreBlock(int row, int col, int height, int width, const SaveStore& store, int firstSlot) {
  const long long slots = SlotsFor(height, width, store.size(), firstSlot);
  for (long long i = 0; i < slots; ++i) {
    if (ScreenCell* cell = CellOfSlot(row, col, width, i)) {
      const std::uint16_t saved = store[static_cast<std::size_t>(firstSlot + i)];
      cell->character = static_cast<std::uint8_t>(saved & 0xFF);
      cell->attribute = static_cast<std::uint8_t>(saved >> 8);
    }
  }
}

const FrameGlyphs& FrameStyleGlyphs(int style) { return kFrameStyles[std::clamp(style, 1, 5) - 1]; }

void DrawBorder(int row, int col, int height, int width, int attr, int style) {
  const FrameGlyphs& g = FrameStyleGlyphs(style);
  const long long top = row;
  const long long left = col;
  const long long bottom = top + height - 1;
  const long long right = left + width - 1;
  const long long innerHeight = height - 2LL;
  const long long innerWidth = width - 2LL;
  FillSpan(top, left, 1, 1, g.topLeft, attr);
  FillSpan(top, left + 1, 1, innerWidth, g.top, attr);
  FillSpan(top, right, 1, 1, g.topRight, attr);
  FillSpan(top + 1, left, innerHeight, 1, g.left, attr);
  FillSpan(top + 1, right, innerHeight, 1, g.right, attr);
  FillSpan(bottom, left, 1, 1, g.bottomLeft, attr);
  FillSpan(bottom, left + 1, 1, innerWidth, g.bottom, attr);
  FillSpan(bottom, right, 1, 1, g.bottomRight, attr);
}

void DrawFrame(int row, int col, int height, int width, int attr, int style) {
  if (height <= 2 || width <= 2) return;
  if (style < 1 || style > 5) {
    FillBlock(row, col, height, width, 32, attr);
    return;
  }
  DrawBorder(row, col, height, width, attr, style);
  FillSpan(static_cast<long long>(row) + 1, static_cast<long long>(col) + 1, height - 2LL, width - 2LL, 32,
           attr);
}
