#pragma once
// The internal-style branch of the Generate command.

#include "generator/display_request.h"

// Re-reads PLACARDO.CFN, offers the three output paths, asks about banner
// and footer, composes both and shows the fourteen styles; the chosen one
// is generated with RunInternalStyle. Esc in the list writes nothing.
void GenerateInternal();

// The request's internal style from its write-mode question on: new or
// added display (Esc: nothing written); a new display asks for the title
// frame; then the display is written under the progress window.
void RunInternalStyle(DisplayRequest request);
