#pragma once
// FilePicker: the entries of a directory in a paged grid; the highlight moves
// with the cursor keys, PgUp and PgDn page, Enter or Esc ends it.
//
// The picker composes its window in memory and puts the screen under it back
// on every way out. It reads the directory one chunk at a time, so a
// directory of any size costs the same memory. A problem with the directory
// is shown as a single message entry instead of the names: "<No file>",
// "<Bad path>", "<No device>", "<Chk drive>" (no medium), "<Disk error>" (I/O
// error) or "<Error n>" (n the error-window failure number, e.g. 75 for
// access refused). A message cannot be accepted with Enter; Esc returns it as
// the result.
//
// Names longer than the 12-cell field are shown with their first 11
// characters and the mark "»" (code page 437 175) in the last cell; the
// field as shown is then not the file's name, so callers that open the file
// take entryName (second overload), which is always the whole name.

#include <string>

#include "platform/keys/keycode.h"

// Field width 12 and the colours for the current display (colour or
// monochrome); called right before each FilePicker.
void PickerColours();

// The bits of searchAttributes beyond the DOS attribute bits (entry_bits).
namespace picker_filters {
constexpr int DirectoriesOnly = 64;
constexpr int WithoutDot = 128;  // leave out the entry "."
}  // namespace picker_filters

// The bits of options: what Enter accepts, and whether any printable key
// ends the picker. Options other than none also beep on a refused Enter.
namespace picker_options {
constexpr int AcceptFiles = 1;
constexpr int AcceptDirectories = 2;
constexpr int AcceptVolumeLabel = 4;
constexpr int PrintableKeyEnds = 128;
}  // namespace picker_options

// What the picker is asked to show: its window, the directory and mask,
// which entries, its title, how the directory is read, what ends it.
struct PickerRequest {
  int top = 1;
  int left = 1;
  int height = 0;
  int width = 0;
  std::string fileSpec;      // the folder and the mask, as TEXTS\*.*
  int searchAttributes = 0;  // DOS attribute bits and picker_filters
  std::string title;
  int chunkBytes = 2000;  // the directory is read this much at a time,
  int chunkLimit = 1;     // in up to this many chunks a page
  int options = 0;        // picker_options
};

// How it ended: the highlighted entry and the key that ended it.
struct PickerResult {
  std::string field;   // the highlighted 12-character field as shown
  int attributes = 0;  // its DOS attribute bits
  KeyCode lastKey;     // Enter, Esc, or the printable key that ended it
  // The highlighted entry's name as the directory holds it, whole and in
  // its own letter case (directories and files are shown in upper and
  // lower case, but a name is opened as it is spelled), or the message's
  // text without the padding for a message entry. The caller joins it to
  // the search path.
  std::string entryName;
};

// A window of more than sixteen screens' worth of cells, or placed beyond
// the 16-bit range, is refused with Failure(7) before anything is drawn.
PickerResult FilePicker(const PickerRequest& request);
