#pragma once
// The internal-style branch of the Generate command.

// Re-reads PLACARDO.CFN, offers the three output paths, asks about banner
// and footer, composes both and shows the fourteen styles; the chosen one
// is generated with RunInternalStyle. Esc in the list writes nothing.
void GenerateInternal();

// One internal style 1..14 from its write-mode question on: new or added
// display (Esc: nothing written); a new display centres the BBS name and
// asks for the title frame; then the display is written under the progress
// window. Banner and footer must already be composed.
void RunInternalStyle(int style);
