#pragma once
// borduro's state for the whole program run, never saved, in one record
// with one reset: the style being designed and the wallpaper's window while
// it is up.

#include <optional>

#include "styleeditor/style_draft.h"
#include "toolkit/windows.h"

struct BorduroRun {
  StyleDraft draft;
  // What takes every window down (RemoveEveryWindow) leaves an owner here
  // whose window is gone, which the next drawWallpaper replaces.
  std::optional<ScopedWindow> wallpaper;
};

BorduroRun& TheBorduroRun();

// Puts the whole run back as at a program start: an empty draft, no
// wallpaper window held.
void ResetBorduroRun();
