#pragma once
// The style file NAME.STY: the frame count, then every frame's top, left,
// right and bottom fields with the ANSI colour of each element in front of
// its characters, the text colour after frame 1; quoted fields, CR LF lines.

#include <string>

#include "styleeditor/style_draft.h"

// Line length of frame k's top and bottom runs: 79 - 2k (77 .. 69).
int FrameRunLength(int frame);

// The whole file for the draft's first frameCount frames, built afresh.
std::string StyleFileBytes(const StyleDraft& draft);

// "NAME.STY" for the draft's name.
std::string StyleFileName(const StyleDraft& draft);

// Writes NAME.STY in the current directory, replacing a file of that name,
// complete or not at all. Throws Failure when the file system refuses.
void WriteStyleFile(const StyleDraft& draft);
