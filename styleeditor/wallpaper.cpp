#include "styleeditor/wallpaper.h"

#include "toolkit/cells.h"
#include "toolkit/windows.h"

const char* const kMakersBanner = "VixoStyle Border Works";

std::string WallpaperLine() {
  const std::string banner = kMakersBanner;
  const std::string gap(4, ' ');
  return " " + banner + gap + banner + gap + banner + "   ";
}

void drawWallpaper() {
  MakeWindow(1, 1, 25, 80, ColourAttr(11, 1), 1, 0, 0);
  const std::string line = WallpaperLine();
  for (int row = 1; row <= 23; ++row) WindowCentre(row, line);
}
