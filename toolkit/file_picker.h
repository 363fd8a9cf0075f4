#pragma once
// FilePicker: the entries of a directory in a paged grid; the highlight moves
// with the cursor keys, PgUp and PgDn page, Enter or Esc ends it.

#include <string>

#include "platform/keycode.h"

// Field width 12 and the colours for the current display (colour or
// monochrome); called right before each FilePicker.
void PickerColours();

// searchAttributes: DOS attribute bits, plus 64 = directories only and
// 128 = leave out ".". options: 1 Enter accepts plain files, 2 directories,
// 4 the volume label, 128 any printable key ends; non-zero also beeps on a
// refused Enter. result is the highlighted 12-character field as shown.
void FilePicker(int top, int left, int height, int width, const std::string& fileSpec,
                int searchAttributes, const std::string& title, int chunkBytes, int chunkLimit,
                int options, std::string& result, int& resultAttributes, KeyCode& lastKey);
