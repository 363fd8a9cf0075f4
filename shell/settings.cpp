#include "shell/settings.h"

Settings& TheSettings() {
  static Settings settings;
  return settings;
}
