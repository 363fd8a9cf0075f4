#pragma once
// The display engine's one entry: a whole generation from plain values.
// The Generate screens, a command line, the tests and the benchmarks all
// make their job with MakeDisplayJob (display_request.h) and call this; none
// of them needs any program-wide state set up first, and the engine reads
// none: the bytes written depend on the job alone, whatever the current
// folder.

#include "generator/display_job.h"
#include "generator/generation_observer.h"

// Writes the display files of the job, complete or not at all: a Failure
// (or GenerationStopped, or an observer's own exception) leaves every
// display file as it was before. So does an ending signal (SIGINT,
// SIGTERM, SIGHUP) once the platform's signal handling is installed: every
// read and write checks for one and raises ProgramExit (platform/
// process/termination.h), which unwinds the generation the same way and ends the
// program; no observer is needed for it. Returns the run state as the
// generation leaves it; on a failure the caller's state is untouched.
// Failures: 5 for an internal style number outside 1..14, 75 for a display
// path naming the bulletin text, a kept path or another display path, the
// file failures of opening, reading and writing (53, 61, 70, 76 ...).
GenerationResult MakeDisplay(const DisplayJob& job, GenerationObserver& observer);
// The same, taking what the caller found on the way to the job
// (GenerationFinds, display_files.h) instead of asking again.
GenerationResult MakeDisplay(const DisplayJob& job, GenerationObserver& observer, GenerationFinds& finds);
// The same without an observer.
GenerationResult MakeDisplay(const DisplayJob& job);
