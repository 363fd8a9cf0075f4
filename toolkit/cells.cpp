#include "toolkit/cells.h"

#include "platform/runtime.h"

namespace {

// The cell at a 1-based position, or nullptr when it lies off the grid, so
// that a block reaching past an edge is clipped there.
ScreenCell* CellOrNull(int row, int col) { return TheScreen().cellAt(row, col); }

std::uint8_t AttrByte(int attr) { return static_cast<std::uint8_t>(attr & 0xFF); }

struct FrameGlyphs {
  std::uint8_t topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight;
};

// Frame styles 1-5, in the order top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right.
constexpr FrameGlyphs kFrameStyles[5] = {
    {218, 196, 191, 179, 179, 192, 196, 217},  // single line
    {201, 205, 187, 186, 186, 200, 205, 188},  // double line
    {214, 196, 183, 186, 186, 211, 196, 189},  // double sides, single top and bottom
    {213, 205, 184, 179, 179, 212, 205, 190},  // single sides, double top and bottom
    {17, 205, 187, 186, 186, 200, 205, 188},   // double line, arrow in the top-left corner
};

}  // namespace

std::uint8_t ColourAttr(int fg, int bg) { return AttributeFor(fg, bg); }

void PutText(int row, int col, std::string_view text, int attr) {
  // Text runs on through the linear cell order, so a long text continues on
  // the next row; cells before the first or after the last are dropped.
  const int start = (row - 1) * kScreenColumns + (col - 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    ScreenCell* cell = TheScreen().cellAtIndex(start + static_cast<int>(i));
    if (cell) *cell = ScreenCell{static_cast<std::uint8_t>(text[i]), AttrByte(attr)};
  }
}

void PutCentred(int row, int leftCol, int rightCol, std::string_view text, int attr) {
  if (text.empty()) return;
  const int length = static_cast<int>(text.size());
  PutText(row, (leftCol + rightCol) / 2 - length / 2, text, attr);
}

void FillBlock(int row, int col, int height, int width, int charCode, int attr) {
  const ScreenCell value{static_cast<std::uint8_t>(charCode & 0xFF), AttrByte(attr)};
  for (int r = row; r < row + height; ++r)
    for (int c = col; c < col + width; ++c)
      if (ScreenCell* cell = CellOrNull(r, c)) *cell = value;
}

void PaintBlock(int row, int col, int height, int width, int attr) {
  for (int r = row; r < row + height; ++r)
    for (int c = col; c < col + width; ++c)
      if (ScreenCell* cell = CellOrNull(r, c)) cell->attribute = AttrByte(attr);
}

void SaveBlock(int row, int col, int height, int width, SaveStore& store, int firstSlot) {
  // Every cell of the rectangle owns a slot, on the grid or not, so that the
  // layout of the slots never depends on clipping.
  std::size_t slot = static_cast<std::size_t>(firstSlot);
  for (int r = row; r < row + height; ++r) {
    for (int c = col; c < col + width; ++c, ++slot) {
      if (slot >= store.size()) return;
      const ScreenCell* cell = CellOrNull(r, c);
      store[slot] = cell ? static_cast<std::uint16_t>(cell->character | (cell->attribute << 8))
                         : std::uint16_t{0x0720};
    }
  }
}

void RestoreBlock(int row, int col, int height, int width, const SaveStore& store,
                  int firstSlot) {
  std::size_t slot = static_cast<std::size_t>(firstSlot);
  for (int r = row; r < row + height; ++r) {
    for (int c = col; c < col + width; ++c, ++slot) {
      if (slot >= store.size()) return;
      if (ScreenCell* cell = CellOrNull(r, c)) {
        cell->character = static_cast<std::uint8_t>(store[slot] & 0xFF);
        cell->attribute = static_cast<std::uint8_t>(store[slot] >> 8);
      }
    }
  }
}

void DrawFrame(int row, int col, int height, int width, int attr, int style) {
  if (height <= 2 || width <= 2) return;
  if (style < 1 || style > 5) {
    FillBlock(row, col, height, width, 32, attr);
    return;
  }
  const FrameGlyphs& g = kFrameStyles[style - 1];
  const int bottomRow = row + height - 1;
  const int rightCol = col + width - 1;
  FillBlock(row, col, 1, 1, g.topLeft, attr);
  FillBlock(row, col + 1, 1, width - 2, g.top, attr);
  FillBlock(row, rightCol, 1, 1, g.topRight, attr);
  FillBlock(row + 1, col, height - 2, 1, g.left, attr);
  FillBlock(row + 1, rightCol, height - 2, 1, g.right, attr);
  FillBlock(bottomRow, col, 1, 1, g.bottomLeft, attr);
  FillBlock(bottomRow, col + 1, 1, width - 2, g.bottom, attr);
  FillBlock(bottomRow, rightCol, 1, 1, g.bottomRight, attr);
  FillBlock(row + 1, col + 1, height - 2, width - 2, 32, attr);
}
