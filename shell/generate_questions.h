#pragma once
// The questions of the Generate command before a style is chosen: the output
// paths and whether to change the banner and the footer. Answers change the
// settings in memory only (the banner and footer screens write
// PLACARDO.CFN themselves).

// The ANSI, MONO and TEXT paths, each offered for editing; Esc in a field
// leaves that path empty (the generation then fails to create the file).
void EditDisplayPaths();
// The ANSI path alone, for the external styles, which write nothing else.
void EditAnsiPath();
// "Make Changes?" for the banner, then for the footer; "Y" (or "y") runs the
// banner or footer screen.
void AskBannerAndFooter();
