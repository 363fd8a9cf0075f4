#pragma once
// Direct-cell primitives: they write straight into the screen cells, never
// move the cursor and never use the print colour. Positions are 1-based. A
// text longer than the rest of its row continues on the next row; nothing is
// ever written outside the 80 x 25 grid.

#include <cstdint>
#include <string_view>
#include <vector>

// fg + 16 x bg, plus 112 when fg is above 15 (a blinking foreground).
std::uint8_t ColourAttr(int fg, int bg);

void PutText(int row, int col, std::string_view text, int attr);
// Starts at column (leftCol + rightCol) \ 2 - len \ 2.
void PutCentred(int row, int leftCol, int rightCol, std::string_view text, int attr);
void FillBlock(int row, int col, int height, int width, int charCode, int attr);
void PaintBlock(int row, int col, int height, int width, int attr);

// A store of 16-bit cell slots: character in the low byte, attribute in the
// high byte.
using SaveStore = std::vector<std::uint16_t>;
void SaveBlock(int row, int col, int height, int width, SaveStore& store, int firstSlot);
void RestoreBlock(int row, int col, int height, int width, const SaveStore& store, int firstSlot);

// The eight characters of a frame style, 1-5 (single, double, double sides,
// double top, double with the arrow corner); a style outside 1-5 is taken as
// the nearest of them.
struct FrameGlyphs {
  std::uint8_t topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight;
};
const FrameGlyphs& FrameStyleGlyphs(int style);

// The border of a frame style 1-5 alone: the corners, the top and bottom
// rows between them and the sides; the inside is left as it is. Clipped at
// the edges of the grid like FillBlock.
void DrawBorder(int row, int col, int height, int width, int attr, int style);
// A framed box: the border and a blank inside. Any other style than 1-5
// gives a blank box. Height or width of 2 or less draws nothing.
void DrawFrame(int row, int col, int height, int width, int attr, int style);
