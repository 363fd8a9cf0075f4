#pragma once
// One colour for a style element, picked with the shared colour pickers.

#include "styleeditor/style_draft.h"

// The foreground picker, then the background picker; the result as the
// screen numbers and the ANSI sequence (escape, foreground code, background
// code).
ElementColour PickElementColour();

// Switches the shared pickers to borduro's black shades ("BLACK - Normal"
// and Esc give the bold black code).
void UseBorduroColourPickers();
