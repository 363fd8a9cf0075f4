#include "toolkit/screen_image.h"

#include <algorithm>
#include <cstddef>

#include "platform/terminal/runtime.h"
#include "toolkit/cells.h"
#include "toolkit/file_picker_palette.h"
#include "toolkit/toolkit_state.h"

namespace {

bool& Monochrome() { return TheToolkit().monochrome; }

std::size_t CellCount(int height, int width) {
  return static_cast<std::size_t>(std::max(height, 0)) * static_cast<std::size_t>(std::max(width, 0));
}

char Byte(int value) { return static_cast<char>(static_cast<unsigned char>(value & 0xFF)); }

}  // namespace

void VideoInit() { Monochrome() = !TheBackend().hasColours(); }

bool MonochromeDisplay() { return Monochrome(); }

void GrabImage(int row, int col, int height, int width, ScreenImage& image) {
  image.characters.assign(CellCount(height, width), '\0');
  image.attributes.assign(CellCount(height, width), '\0');
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const ScreenCell* cell = TheScreen().cellAt(row + r, col + c);
      if (!cell) continue;
      const std::size_t index = static_cast<std::size_t>(r * width + c);
      image.characters[index] = static_cast<char>(cell->character);
      image.attributes[index] = static_cast<char>(cell->attribute);
    }
  }
}

void ShowImage(int row, int col, int height, int width, const ScreenImage& image) {
  const std::size_t available = std::min(image.characters.size(), image.attributes.size());
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const std::size_t index = static_cast<std::size_t>(r * width + c);
      if (index >= available) return;
      ScreenCell* cell = TheScreen().cellAt(row + r, col + c);
      if (!cell) continue;
      cell->character = static_cast<std::uint8_t>(image.characters[index]);
      cell->attribute = static_cast<std::uint8_t>(image.attributes[index]);
    }
  }
}

void FrameImage(const std::string& title, int height, int width, ScreenImage& image) {
  if (height <= 0 || width <= 0) return;
  const PickerPalette& palette = CurrentPickerPalette();
  const std::size_t cells = CellCount(height, width);
  if (image.characters.size() < cells) image.characters.resize(cells);
  if (image.attributes.size() < cells) image.attributes.resize(cells);

  // A title too long for the border is cut at its right end, so the
  // corners stay in place.
  const FrameGlyphs& g = FrameStyleGlyphs(1);  // single line
  const int length = static_cast<int>(title.size());
  const int leftRun = std::max((width - length) / 2 - 1, 0);
  const int rightRun = std::max(width - length - leftRun - 2, 0);
  std::string top = std::string(1, Byte(g.topLeft)) +
                    std::string(static_cast<std::size_t>(leftRun), Byte(g.top)) + title +
                    std::string(static_cast<std::size_t>(rightRun), Byte(g.top));
  top.resize(static_cast<std::size_t>(std::max(width - 1, 0)), Byte(g.top));
  top += Byte(g.topRight);
  top.resize(static_cast<std::size_t>(width));

  const std::string middle =
      width >= 2 ? Byte(g.left) + std::string(static_cast<std::size_t>(width - 2), ' ') + Byte(g.right)
                 : std::string(static_cast<std::size_t>(width), ' ');
  const std::string bottom =
      width >= 2 ? Byte(g.bottomLeft) + std::string(static_cast<std::size_t>(width - 2), Byte(g.bottom)) +
                       Byte(g.bottomRight)
                 : std::string(static_cast<std::size_t>(width), Byte(g.bottom));

  const std::size_t rowWidth = static_cast<std::size_t>(width);
  for (int r = 0; r < height; ++r) {
    const std::string& line = r == 0 ? top : (r == height - 1 ? bottom : middle);
    image.characters.replace(static_cast<std::size_t>(r) * rowWidth, rowWidth, line);
    image.attributes.replace(static_cast<std::size_t>(r) * rowWidth, rowWidth, rowWidth,
                             static_cast<char>(palette.frame));
  }
  const std::size_t titleEnd = std::min(static_cast<std::size_t>(1 + leftRun + length), rowWidth - 1);
  for (std::size_t c = static_cast<std::size_t>(1 + leftRun); c < titleEnd; ++c)
    image.attributes[c] = static_cast<char>(palette.title);
}
