#pragma once
// Pop-up windows on a fixed-capacity stack. Each window saves what it covers
// (shadow included) in the shared save store and puts it back when removed,
// last in, first out. Screens hold their windows as ScopedWindow objects,
// which remove themselves; MakeWindow and RemoveWindow lie underneath.

#include <cstdint>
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
  // Which window of the run it is: every window opened gets a number of its
  // own, never given twice, so that an owner can tell its window from a
  // later one at the same level.
  std::uint64_t serial = 0;
};

// Where a window stands: its framed rectangle, frame included (rows top ..
// top + height - 1, columns left .. left + width - 1). Screens name their
// windows' places with it once instead of repeating the numbers.
struct WindowPlace {
  int top = 1;
  int left = 1;
  int height = 3;
  int width = 3;

  // The screen row of window row `offset` (0 the top border, 1 the first
  // row inside, as WindowCentre counts) and the screen column of window
  // column `offset` (0 the left border), for what a screen puts inside.
  constexpr int row(int offset) const { return top + offset; }
  constexpr int column(int offset) const { return left + offset; }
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
// RemoveWindow until no window is open: the screen as it was before the
// bottom window opened.
void RemoveEveryWindow();
// Drops every window without restoring the screen.
void EmptyWindowStack();

// A window that removes itself. It opens as MakeWindow does, with the same
// arguments (a refused window throws and leaves nothing to remove), and is
// removed as RemoveWindow does when its owner is done with it: at the end of
// its scope or at close(). It can be moved into a new owner, so that a flow
// can hold a window across several steps.
//
// Windows opened above it and still open are removed first, last in first
// out, so the stack never keeps a window whose owner has gone. A window
// already taken off the stack (RemoveEveryWindow, EmptyWindowStack, the
// removal of a window below it) is left alone, also when another window
// stands at its level by now.
//
// When it ends because an exception is on its way out, the window (and any
// above it) leaves the stack without its cells being restored: the screen
// stays exactly as the failure found it, for the error window to appear
// over it, and nothing is drawn while the stack unwinds. A caller that
// catches a failure and goes on has what the dropped windows drew left on
// the screen.
class ScopedWindow {
 public:
  ScopedWindow(int top, int left, int height, int width, int attr, int frameStyle, int shadowSide,
               int explode);
  ScopedWindow(const WindowPlace& place, int attr, int frameStyle, int shadowSide, int explode);
  ScopedWindow(ScopedWindow&& other) noexcept;
  ScopedWindow(const ScopedWindow&) = delete;
  // Not assignable: closing the old window first would take a newer one
  // standing above it along.
  ScopedWindow& operator=(ScopedWindow&&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;
  ~ScopedWindow();

  // Removes the window now; nothing when it is no longer open.
  void close();
  // Whether the window is still on the stack.
  bool isOpen() const;

 private:
  void letGo(bool unwinding) noexcept;

  int level_ = 0;  // the open-window count with this window on top; 0 once let go
  std::uint64_t serial_ = 0;
  int exceptionsAtOpening_ = 0;  // std::uncaught_exceptions() when it opened
};
