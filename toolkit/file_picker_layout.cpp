#include "toolkit/file_picker_layout.h"

#include <algorithm>

int PickerGrid::windowColumn(int entry) const {
  const int column = (entry - 1) / rows;  // from 0
  return margin + 2 + column * (gap + fieldWidth);
}

int PickerGrid::windowRow(int entry) const { return (entry - 1) % rows + 1; }

PickerGrid ComputePickerGrid(int height, int width, int fieldWidth) {
  PickerGrid grid;
  grid.fieldWidth = fieldWidth;
  const int interior = width - 2;
  grid.rows = std::max(height - 2, 1);
  grid.columns = interior / fieldWidth;
  auto gapFor = [&](int columns) { return (interior - fieldWidth * columns) / (columns + 1); };
  grid.gap = gapFor(std::max(grid.columns, 1));
  while (grid.gap < 2 && grid.columns > 1) {
    --grid.columns;
    grid.gap = gapFor(grid.columns);
  }
  grid.columns = std::max(grid.columns, 1);
  grid.margin = std::max((interior - fieldWidth * grid.columns - grid.gap * (grid.columns - 1)) / 2, 0);
  grid.pageSize = grid.rows * grid.columns;
  return grid;
}

int ChunkEntries(int chunkBytes, int pageSize, int fieldWidth) {
  const int bytes = std::max(fieldWidth * pageSize, chunkBytes);
  return ((bytes / fieldWidth) / pageSize) * pageSize;
}
