#include "settings/settings.h"

Settings& TheSettings() {
  static Settings settings;
  return settings;
}

std::array<ColourSetting*, 5> ColoursInOrder(Settings& settings) {
  return {&settings.nameColour, &settings.bannerColour, &settings.bulletinColour, &settings.footerColour,
          &settings.frameColour};
}
