#pragma once
// The Generate command's hand-over to the display engine: the request made
// from what the operator answered, on the screens of this run or on the
// command line, one builder for each; the job made from either by
// MakeDisplayJob (display_request.h), what the job decides kept for the rest
// of the run, and the run state taken back once the display is written.

#include <string>

#include "generator/display_request.h"
#include "generator/generation_observer.h"
#include "shell/command_line_request.h"

// A request for the style from the run as it stands: BulletinFile(), the
// display paths and the banner and footer of TheSettings() as the operator
// answered them, a new display with no title frame chosen yet.
DisplayRequest RequestInForce(const DisplayStyle& style);

// A request for the style from the answers of `placardo generate`, whose
// paths are already anchored where the generation works (AnchorTypedPath):
// the bulletin text, the display paths given or else PLACARDO.CFG's in
// TheSettings(), the banner and footer given or else those of
// PLACARDO.CFN, a new or an added display with the title frame asked (none
// for a new display, the run's lines for an added one), where each variant
// goes, the codes read and written, the wrap, and a SAUCE record dated
// TheClock()'s today when asked. The listed style files are left to the
// caller, which knows the list the run read.
DisplayRequest RequestFromCommandLine(const GenerateRequest& asked, const DisplayStyle& style);

// What the job decides of the display's look becomes the run's: the BBS
// name as the job has it (centred by a new display), the composed banner and
// footer, the bulletin colour (an external style's text colour). Both the
// screens and the command line keep it once the job is made, whether or not
// the display is then written.
void KeepLookOfJob(const DisplayJob& job);

// The banner and footer of the request, composed (ComposeBannerAndFooter),
// become those of the run's settings, as soon as they are answered: a
// banner too long to be centred fails here, before a style is offered.
void KeepComposedBannerAndFooter(const DisplayRequest& request);

// The style file NAME.STY of a style-list entry, in the run's working
// folder (the name matched without regard to case), read for its frame
// count or whole (external_styles.h). Failures name the file as
// PathInFolder tells it.
int ReadStyleFrameCountOfEntry(const std::string& baseName);
ExternalStyle ReadStyleOfEntry(const std::string& baseName);

// Makes the job of the request in this run (the style files that the list
// in the working folder's PLSTYLE.CFG names kept from its display files:
// StyleListFilePaths), keeps at once what it decides
// for the rest of the run (the centred BBS name, the composed banner and
// footer, the bulletin colour of an external style, the title lines of a
// title frame), whether or not the display is then written, and has the
// engine write the display; its run state becomes the run's once the
// display is in place. A Failure propagates with the engine's run state
// untouched, naming its file as PathInFolder tells it.
void RunDisplayRequest(const DisplayRequest& request, GenerationObserver& observer);
