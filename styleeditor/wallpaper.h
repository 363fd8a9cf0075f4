#pragma once
// The wallpaper behind every borduro screen and the maker's banner it
// repeats.

#include <string>

// The maker's banner: 22 characters, used in the wallpaper and the farewell.
extern const char* const kMakersBanner;

// 78 characters: a blank, the banner three times four blanks apart, three
// blanks.
std::string WallpaperLine();

// A full-screen window (11 on 1, single frame) with the wallpaper line on
// rows 1 to 23. It stays up, the bottom of the window stack, until
// takeDownWallpaper or until every window is closed.
void drawWallpaper();

// Removes the wallpaper window, and any window still open above it, if it is
// up. With an exception on its way out the window leaves the stack as every
// window does then, its cells kept on the screen.
void takeDownWallpaper();
