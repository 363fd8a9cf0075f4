#pragma once
// Pop-up windows on a fixed-capacity stack. Each window saves what it covers
// (shadow included) in the shared save store and puts it back when removed,
// last in, first out.

#include <string_view>

// One open window: the framed rectangle (frame included), its attribute,
// frame style, shadow side and where its saved cells start in the store.
struct TextWindow {
  int top = 1;
  int left = 1;
  int height = 3;
  int width = 3;
  int attr = 0;
  int frameStyle = 0;
  int shadowSide = 0;
  int firstSlot = 0;
};

// Capacities of the stack and the store: 15 windows and 12,000 slots in
// placardo, 30 and 18,000 in borduro. Empties the stack.
void ConfigureWindowStack(int windowCapacity, int storeSlots);

// Saves the area, draws the framed window (growing from its centre when
// explode is 1), paints the shadow (side 1 left, 2 right) and pushes it.
// A window beyond the stack or store capacity, or given a number outside
// the 16-bit range, is refused with Failure(7) and nothing is drawn.
void MakeWindow(int top, int left, int height, int width, int attr, int frameStyle, int shadowSide,
                int explode);
// Restores the area under the top window and pops it; with no window open
// prints "NO WINDOW TO REMOVE" through the console.
void RemoveWindow();
// Text on the top window's border: positions 1-3 top (left, centred,
// right), 4-6 bottom; other positions write nothing. Like WindowCentre it
// writes only into cells the window saved (what would land outside them,
// from a text too long or a window off the screen, is dropped), so that
// RemoveWindow always puts back everything.
void WindowTitle(std::string_view text, int position);
// Text centred on row top + rowOffset of the top window.
void WindowCentre(int rowOffset, std::string_view text);

int OpenWindowCount();
// The top window, or nullptr when none is open.
const TextWindow* TopWindow();
// Drops every window without restoring the screen (error recovery redraws
// the whole screen).
void EmptyWindowStack();
