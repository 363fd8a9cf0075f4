#include "toolkit/file_picker_page.h"

#include <algorithm>

#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen_image.h"

namespace {

constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;

// Writes into the image's interior only: a field that would reach past the
// right frame is cut there.
void PutInImage(ScreenImage& image, const PickerWindow& window, int windowRow, int windowColumn,
                const std::string& text, int attr) {
  if (windowRow < 1 || windowRow > window.height - 2) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int column = windowColumn + static_cast<int>(i);
    if (column < 2 || column > window.width - 1) continue;
    const std::size_t index = static_cast<std::size_t>(windowRow * window.width + column - 1);
    image.characters[index] = text[i];
    image.attributes[index] = static_cast<char>(attr);
  }
}

int LastRowColumns(int count, int rows, int row) {
  // Columns of the grid that hold an entry in the given row (from 0).
  return (count - 1 - row) / rows + 1;
}

}  // namespace

int ArrowRow(const PickerWindow& window) { return window.top + window.height - 2; }
bool ArrowsFit(const PickerWindow& window) { return window.height >= 3 && window.width >= 4; }
int UpArrowColumn(const PickerWindow& window) { return window.left + window.width - 3; }
int DownArrowColumn(const PickerWindow& window) { return window.left + window.width - 2; }

void ShowPickerPage(const PickerWindow& window, const PickerGrid& grid, const PickerPalette& palette,
                    const PickerPage& page) {
  ScreenImage image;
  FrameImage(window.title, window.height, window.width, image);
  for (std::size_t k = 1; k <= page.fields.size(); ++k) {
    const int entry = static_cast<int>(k);
    PutInImage(image, window, grid.windowRow(entry), grid.windowColumn(entry), page.fields[k - 1],
               palette.names);
  }
  const int arrowRow = window.height - 2;
  if (page.earlier)
    PutInImage(image, window, arrowRow, window.width - 2, std::string(1, kUpArrow), palette.arrows);
  if (page.later)
    PutInImage(image, window, arrowRow, window.width - 1, std::string(1, kDownArrow), palette.arrows);
  ShowImage(window.top, window.left, window.height, window.width, image);
}

void PaintPickerEntry(const PickerWindow& window, const PickerGrid& grid, int entry, int attr) {
  const int windowColumn = grid.windowColumn(entry);
  const int cells = std::min(grid.fieldWidth, window.width - windowColumn);
  // A window too flat for any interior row has no entry to paint.
  if (cells <= 0 || grid.windowRow(entry) > window.height - 2) return;
  PaintBlock(window.top + grid.windowRow(entry), window.left + windowColumn - 1, 1, cells, attr);
}

KeyCode RunPickerPage(const PickerWindow& window, const PickerGrid& grid, int count, int namesAttr,
                      int highlightAttr, int& selection) {
  selection = std::clamp(selection, 1, std::max(count, 1));
  int highlighted = selection;
  PaintPickerEntry(window, grid, highlighted, highlightAttr);
  while (true) {
    const KeyCode key = WaitKey();
    const int row = (selection - 1) % grid.rows;
    const int column = (selection - 1) / grid.rows;
    if (key == keys::Up) {
      selection = std::max(selection - 1, 1);
    } else if (key == keys::Down) {
      selection = std::min(selection + 1, count);
    } else if (key == keys::Left) {
      selection = column > 0 ? selection - grid.rows
                             : row + (LastRowColumns(count, grid.rows, row) - 1) * grid.rows + 1;
    } else if (key == keys::Right) {
      selection = selection + grid.rows <= count ? selection + grid.rows : row + 1;
    } else if (key == keys::Home) {
      selection = 1;
    } else if (key == keys::End) {
      selection = count;
    } else {
      return key;
    }
    selection = std::clamp(selection, 1, std::max(count, 1));
    PaintPickerEntry(window, grid, highlighted, namesAttr);
    PaintPickerEntry(window, grid, selection, highlightAttr);
    highlighted = selection;
  }
}
