#pragma once
// One page of the file picker: drawing it from the window image and moving
// the highlight over its entries until a key that is not a movement comes.

#include <string>
#include <vector>

#include "platform/keys/keycode.h"
#include "toolkit/file_picker_layout.h"
#include "toolkit/file_picker_palette.h"

struct PickerWindow {
  int top = 1;
  int left = 1;
  int height = 3;
  int width = 3;
  std::string title;
};

struct PickerPage {
  std::vector<std::string> fields;  // the entries' fields, at most a page
  bool earlier = false;             // ↑: earlier pages exist
  bool later = false;               // ↓: later pages may exist
};

// Builds the window image with the page's names and arrows and shows it.
void ShowPickerPage(const PickerWindow& window, const PickerGrid& grid, const PickerPalette& palette,
                    const PickerPage& page);

// Paints the 12 cells of entry k (from 1) of the page in attr.
void PaintPickerEntry(const PickerWindow& window, const PickerGrid& grid, int entry, int attr);

// Screen position of the paging arrows, on the last interior row.
int ArrowRow(const PickerWindow& window);
int UpArrowColumn(const PickerWindow& window);
int DownArrowColumn(const PickerWindow& window);
// Whether both arrow cells lie inside the frame (a window of at least 3
// rows and 4 columns); in a smaller one there is no place for them.
bool ArrowsFit(const PickerWindow& window);

// Moves the selection (from 1, within count entries) with Up, Down, Left,
// Right, Home and End, the highlight following it, and returns the first
// other key.
KeyCode RunPickerPage(const PickerWindow& window, const PickerGrid& grid, int count, int namesAttr,
                      int highlightAttr, int& selection);
