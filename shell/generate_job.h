#pragma once
// The Generate command's hand-over to the display engine: the job made from
// the settings of the run, the chosen bulletin text and the run state, and
// the run state and settings taken back afterwards.

#include "generator/display_job.h"
#include "generator/generation_observer.h"

// A job for the style and write mode from TheSettings() (the display paths
// as typed for this command), BulletinFile() and TheGenerationState(); the
// title choice is None when the operator chose no title frame.
DisplayJob JobInForce(const DisplayStyle& style, WriteMode mode, TitleChoice title);

// Runs the engine on the job; once the display is in place the run state,
// the centred BBS name and the bulletin colour in force become those of the
// run. A failure propagates with the run's state untouched.
void RunJob(const DisplayJob& job, GenerationObserver& observer);
