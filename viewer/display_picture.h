#pragma once
// A display as a picture of the VGA text screen, drawn by libansilove (the
// renderer of the ANSI art archives) when the program was built with it.
// The library is given the cells of the caller's screen (caller_screen.h)
// as a binary screen dump, character and attribute byte per cell, 80 cells a
// row: it draws exactly those cells, and none of its own reading of the
// sequences comes in between.

#include <string>

#include "viewer/caller_screen.h"
#include "generator/sauce_record.h"

// True when pictures can be drawn: the program was built with libansilove's
// header, and the library is installed (it is opened at the first picture).
bool CanDrawPictures();

// Why pictures cannot be drawn, in one line that names the package to
// install: the library's development files for a build without them, the
// library itself for a program built with them.
std::string PicturesUnavailable();

// A picture holds at most this many rows (16 pixels each): the tallest
// height PNG viewers open.
inline constexpr int kMostPictureRows = 4000;

// Why a picture could not be drawn.
struct PictureRefused {
  std::string reason;
};

// The PNG of the page, screen.columns() cells wide: 8 x 16 pixels per
// cell, or 9 x 16 for a letter width of 9 (the ninth column of the
// line-drawing characters repeated, as on the VGA). Blink is drawn still,
// on its own background, as the web page draws it between blinks; with
// iCE colours (`look`) the top bit of an attribute is a bright background.
// Throws PictureRefused when the page is longer than kMostPictureRows, when
// the library fails or cannot be had.
std::string DisplayPicturePng(const CallerScreen& screen, const PageLook& look);
