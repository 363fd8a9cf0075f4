#pragma once
// The colours of the display files on the screen: the five sample lines and
// the "Colors" command that changes one of them.

#include "colours/colour_pickers.h"
#include "settings/settings.h"
#include "toolkit/windows.h"

// Where the panel of samples stands, under the main menu and under the
// "Colors" command alike: rows 17-23, the whole width.
inline constexpr WindowPlace kColourPanel{17, 1, 7, 80};

// A pick of the colour pickers as the stored colour: its sequence and the
// screen colours of its sample.
void StoreColourChoice(ColourSetting& target, const ColourChoice& choice);

// The five sample lines on rows 18-22, each in its own colour; afterwards the
// normal colours and the print colour are 14 on 1 again.
void showColourSamples();

// Picks a new foreground and background for one of the five colours, shows
// the samples and writes PLCOLOR.SET (also after Esc, with the colours as
// they are).
void colourScreen();
