#include "styleeditor/wallpaper.h"

#include <optional>

#include "toolkit/cells.h"
#include "toolkit/windows.h"

namespace {

constexpr WindowPlace kWallpaperWindow{1, 1, 25, 80};

// The wallpaper's window while it is up. What takes every window down
// (RemoveEveryWindow) leaves an owner here whose window is gone, which the
// next drawWallpaper replaces.
std::optional<ScopedWindow>& WallpaperWindow() {
  static std::optional<ScopedWindow> window;
  return window;
}

}  // namespace

const char* const kMakersBanner = "VixoStyle Border Works";

std::string WallpaperLine() {
  const std::string banner = kMakersBanner;
  const std::string gap(4, ' ');
  return " " + banner + gap + banner + gap + banner + "   ";
}

void drawWallpaper() {
  WallpaperWindow().emplace(kWallpaperWindow, ColourAttr(11, 1), 1, 0, 0);
  const std::string line = WallpaperLine();
  for (int row = 1; row <= 23; ++row) WindowCentre(row, line);
}

void takeDownWallpaper() { WallpaperWindow().reset(); }
