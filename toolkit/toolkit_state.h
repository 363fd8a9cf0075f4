#pragma once
// Everything the toolkit keeps for the whole program run, in one object:
// the window stack and its save store, the key buffer and hot keys, the
// typing mode, the normal colours, the program-wide menu settings, the line
// editor's variant, the display mode (colour or monochrome) and the file
// picker's palette. ResetToolkit is its one reset.

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/keys/keycode.h"
#include "toolkit/cells.h"
#include "toolkit/file_picker_palette.h"
#include "toolkit/line_editor.h"
#include "toolkit/menus.h"
#include "toolkit/windows.h"

struct WindowStackState {
  int capacity = 15;
  std::vector<TextWindow> windows;
  SaveStore store = SaveStore(12000);
};

struct KeyboardState {
  // Keys read from the backend but not yet handed to the program (a peek by
  // KeyWaiting leaves its key here).
  std::deque<KeyCode> buffer;
  std::map<KeyCode, std::function<void()>> hotKeys;
  // Hot keys whose handler is running now; their own key is ignored meanwhile.
  std::set<KeyCode> running;
};

struct ToolkitState {
  WindowStackState windowStack;  // placardo's capacities until configured
  KeyboardState keyboard;
  bool insertMode = false;  // overwrite typing
  TextColours normalColours;
  MenuSpec programMenu;
  EditorVariant editorVariant = EditorVariant::Placardo;
  bool monochrome = false;      // set by VideoInit from the backend
  PickerPalette pickerPalette;  // the colour display's until PickerColours runs
};

// The toolkit state of the run.
ToolkitState& TheToolkit();

// Puts every piece of toolkit state back to how a program starts: empty
// window stack (placardo's capacities), overwrite typing, normal colours 14
// on 1, no hot keys, empty key buffer, empty menu settings, placardo's line
// editor, the colour display's picker palette and the display look (colour
// or monochrome) of the installed backend. Used by tests between cases.
void ResetToolkit();
