#pragma once
// Pictures read back in tests: a PNG decoded by libpng into its pixels,
// for the picture `placardo show --png` draws and for a browser's
// screenshot of a web page.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row after row

  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// True when the tests were built with libpng (Debian libpng-dev).
bool CanReadPng();

// The picture in `bytes`, or nothing when they are not a PNG (or the tests
// were built without libpng).
std::optional<PngPicture> ReadPng(const std::string& bytes);
