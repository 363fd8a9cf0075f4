#include "settings/settings.h"

Settings& TheSettings() {
  static Settings settings;
  return settings;
}
