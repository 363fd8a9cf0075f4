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

// searchAttributes: DOS attribute bits and picker_filters; options:
// picker_options. result is the highlighted 12-character field as shown.
// A window of more than sixteen screens' worth of cells, or placed beyond
// the 16-bit range, is refused with Failure(7) before anything is drawn.
void FilePicker(int top, int left, int height, int width, const std::string& fileSpec, int searchAttributes,
                const std::string& title, int chunkBytes, int chunkLimit, int options, std::string& result,
                int& resultAttributes, KeyCode& lastKey);

// The same, and entryName: the highlighted entry's name as the directory
// holds it, whole and in its own letter case (directories and files are
// shown in upper and lower case, but a name is opened as it is spelled), or
// the message's text without the padding for a message entry. The caller
// joins it to the search path.
void FilePicker(int top, int left, int height, int width, const std::string& fileSpec, int searchAttributes,
                const std::string& title, int chunkBytes, int chunkLimit, int options, std::string& result,
                int& resultAttributes, KeyCode& lastKey, std::string& entryName);
