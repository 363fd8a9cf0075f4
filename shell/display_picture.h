#pragma once
// A display as a picture of the VGA text screen, drawn by libansilove (the
// renderer of the ANSI art archives) when the program was built with it.
// The library is given the cells of the caller's screen (caller_screen.h)
// as a binary screen dump, character and attribute byte per cell, 80 cells a
// row: it draws exactly those cells, and none of its own reading of the
// sequences comes in between.

#include <string>

#include "generator/caller_screen.h"

// True when this build draws pictures (libansilove was found).
bool CanDrawPictures();

// One line for a build without libansilove: which package to install.
inline constexpr const char* kPicturesNeedLibansilove =
    "--png needs libansilove (apt-get install libansilove-dev)";

// A picture holds at most this many rows (16 pixels each): the tallest
// height PNG viewers open.
inline constexpr int kMostPictureRows = 4000;

// Why a picture could not be drawn.
struct PictureRefused {
  std::string reason;
};

// The PNG of the page: 8 x 16 pixels per cell, or 9 x 16 for a letter
// width of 9 (the ninth column of the line-drawing characters repeated, as
// on the VGA). Throws PictureRefused when the page is longer than
// kMostPictureRows, when the library fails, or in a build without it.
std::string DisplayPicturePng(const CallerScreen& screen, int letterWidth);
