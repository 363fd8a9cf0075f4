#pragma once
// Screen images: a rectangle of cells held as two byte strings (characters
// and attributes, row by row), used by the file picker, which composes its
// window in memory instead of on the window stack.

#include <string>

struct ScreenImage {
  std::string characters;
  std::string attributes;
};

// Done once at start-up: a display without colours counts as the monochrome
// adapter.
void VideoInit();
bool MonochromeDisplay();

// Makes both strings height x width long and copies the screen rectangle in.
void GrabImage(int row, int col, int height, int width, ScreenImage& image);
// Copies the image's cells to the screen rectangle.
void ShowImage(int row, int col, int height, int width, const ScreenImage& image);
// Builds an empty single-line framed window with the title in the top border.
void FrameImage(const std::string& title, int height, int width, ScreenImage& image);
