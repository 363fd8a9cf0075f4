#pragma once
// The Generate command's state for the whole program run, never saved: the
// engine's run state (title lines, Comp. Paper phase) and the None choice
// of the current Generate command.

#include "generator/display_job.h"

struct GenerationState {
  RunState run;
  bool titleNone = false;  // set false at the start of every Generate command
};

GenerationState& TheGenerationState();
// Back to the program-start state. For tests.
void ResetGenerationState();
