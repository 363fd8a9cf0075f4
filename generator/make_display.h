#pragma once
// The display engine's one entry: a whole generation from plain values.
// The Generate screens, a command line, the tests and the benchmarks all
// call it; none of them needs any program-wide state set up first.
//
// A caller composes the banner and footer first (ComposeBanner with the
// decoration of the kind of style, ComposeFooter): composing is not
// repeatable, so the engine takes them as they are. For a new display the
// engine centres the BBS name and makes the title lines of the job's title
// choice itself.

#include "generator/display_job.h"
#include "generator/generation_observer.h"

// Writes the display files of the job, complete or not at all: a Failure
// (or GenerationStopped, or an observer's own exception) leaves every
// display file as it was before. So does an ending signal (SIGINT,
// SIGTERM, SIGHUP) once the platform's signal handling is installed: every
// read and write checks for one and raises ProgramExit (platform/
// termination.h), which unwinds the generation the same way and ends the
// program; no observer is needed for it. Returns the run state and the settings as
// the generation leaves them; on a failure the caller's state is untouched.
// Failures: 5 for an internal style number outside 1..14, the file
// failures of opening, reading and writing (53, 61, 70, 75, 76 ...).
GenerationResult MakeDisplay(const DisplayJob& job, GenerationObserver& observer);
// The same without an observer.
GenerationResult MakeDisplay(const DisplayJob& job);
