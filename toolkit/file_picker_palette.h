#pragma once
// The colours and the field width of the file picker, set by PickerColours
// for the current display. The picker's window images are drawn in them.

#include <cstdint>

struct PickerPalette {
  int fieldWidth = 12;       // cells of one name field
  std::uint8_t frame = 113;  // frame and window background
  std::uint8_t title = 127;  // title in the top border
  std::uint8_t names = 113;
  std::uint8_t highlight = 94;  // the selected entry
  std::uint8_t arrows = 113;    // paging arrows
  std::uint8_t busy = 251;      // " Wait..." and the arrow that blinks while reading
};

// The colours in force (the colour display's until PickerColours runs).
const PickerPalette& CurrentPickerPalette();
