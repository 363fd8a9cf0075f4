#include "styleeditor/wallpaper.h"

#include "styleeditor/borduro_run.h"
#include "toolkit/cells.h"
#include "toolkit/windows.h"

namespace {

constexpr WindowPlace kWallpaperWindow{1, 1, 25, 80};

}  // namespace

const char* const kMakersBanner = "VixoStyle Border Works";

std::string WallpaperLine() {
  const std::string banner = kMakersBanner;
  const std::string gap(4, ' ');
  return " " + banner + gap + banner + gap + banner + "   ";
}

void drawWallpaper() {
  TheBorduroRun().wallpaper.emplace(kWallpaperWindow, ColourAttr(11, 1), 1, 0, 0);
  const std::string line = WallpaperLine();
  for (int row = 1; row <= 23; ++row) WindowCentre(row, line);
}

void takeDownWallpaper() { TheBorduroRun().wallpaper.reset(); }
