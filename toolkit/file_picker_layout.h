#pragma once
// Where the file picker puts its names: a grid of 12-cell fields inside the
// window's frame, filled column by column, and how many entries one chunk
// of the directory holds.

struct PickerGrid {
  int rows = 1;      // grid rows: the interior rows
  int columns = 1;   // name columns
  int gap = 0;       // blank cells between two columns
  int margin = 0;    // blank cells before the first column
  int pageSize = 1;  // rows x columns
  int fieldWidth = 12;

  // Window column (1 = the left border) and window row (0 = the top
  // border) of entry k (from 1) of a page.
  int windowColumn(int entry) const;
  int windowRow(int entry) const;
};

// As many columns as fit with at least two blanks between them and at the
// sides; a window too narrow for that still gets one column (its names are
// cut at the frame).
PickerGrid ComputePickerGrid(int height, int width, int fieldWidth);

// Whole pages only: at least one page, otherwise as many pages as
// chunkBytes of 12-byte names fill.
int ChunkEntries(int chunkBytes, int pageSize, int fieldWidth);
