#include "shell/placardo_run.h"

#include "platform/process/failure.h"
#include "platform/process/working_directory.h"
#include "settings/settings_files.h"

PlacardoRun& ThePlacardoRun() {
  static PlacardoRun run;
  return run;
}

GenerationState& TheGenerationState() { return ThePlacardoRun().generation; }

std::string& BulletinFile() { return ThePlacardoRun().bulletinFile; }

int& CurrentMenuItem() { return ThePlacardoRun().menuItem; }

void StartRunHere() {
  std::string& folder = ThePlacardoRun().workingFolder;
  try {
    folder = CurrentDirectory();
  } catch (const Failure&) {
    folder.clear();
  }
}

const std::string& WorkingFolder() {
  std::string& folder = ThePlacardoRun().workingFolder;
  if (folder.empty()) folder = CurrentDirectory();
  return folder;
}

void ResetPlacardoRun() {
  ThePlacardoRun() = PlacardoRun();
  resetSettingsForTests();
}
