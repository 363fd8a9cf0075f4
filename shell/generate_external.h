#pragma once
// The external-style branch of the Generate command: styles made with the
// style editor, listed in PLSTYLE.CFG, written to the ANSI display only.

#include <string>

#include "generator/display_request.h"

// Re-reads PLSTYLE.CFG (every slot exactly as read) and PLACARDO.CFN, offers
// the ANSI path, asks about banner and footer, composes both and shows the
// twenty style slots. Esc, or a slot that is empty or "<NULL>", returns
// without writing; any other slot is rendered with RenderStyleFile.
void GenerateExternal();

// The style baseName + ".STY" of the working folder for the request: opened
// for its frame count first (a missing file fails here, before any
// question), then "SELECT" between a new and an added display (Esc: nothing
// written). The style's text colour becomes the bulletin colour for the
// rest of the run once the file has been read whole.
void RenderStyleFile(DisplayRequest request, const std::string& baseName);
