#pragma once
// placardo's state for the whole program run, never saved, in one record
// with one reset: the Generate command's state, the bar's current command,
// the bulletin text, the text-file chooser's search path and mask, and the
// folder the run works in. The settings record of the run (TheSettings(), settings/settings.h),
// which the settings files' readers and writers fill, is reset with it.

#include <string>

#include "generator/display_job.h"

// The Generate command's state: the engine's run state (title lines,
// Comp. Paper phase) and the None choice of the current Generate command.
struct GenerationState {
  RunState run;
  bool titleNone = false;  // set false at the start of every Generate command
};

struct PlacardoRun {
  GenerationState generation;
  // The highlighted command of the main screen's bar, 1 (Config) to 6
  // (Quit); kept across commands, set back to 1 at every restart.
  int menuItem = 1;
  // The bulletin text (path\filename as the operator gave it). Set by the
  // text-file chooser and the bulletin screen.
  std::string bulletinFile;
  // The directory the chooser last accepted (ending in "\") and the mask
  // last typed there.
  std::string searchPath;
  std::string fileMask;
  // The folder the run started in (the one --dir names, or the current one
  // at the start), absolute: relative paths the operator types are taken
  // from it, and the settings files lie in it. Empty until it is known.
  std::string workingFolder;
};

PlacardoRun& ThePlacardoRun();

// The pieces of the record under the names the screens use.
GenerationState& TheGenerationState();
std::string& BulletinFile();
int& CurrentMenuItem();

// Records the current folder as the run's working folder. One that cannot
// be told now is asked for again by WorkingFolder.
void StartRunHere();
// The run's working folder; when none is recorded yet, the current folder
// becomes it (Failure when the system cannot tell it).
const std::string& WorkingFolder();

// Puts the whole run back as at a program start: this record and the
// settings record (empty, not yet read). Used by tests between cases.
void ResetPlacardoRun();
