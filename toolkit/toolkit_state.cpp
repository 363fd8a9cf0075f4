#include "toolkit/toolkit_state.h"

#include "toolkit/screen_image.h"

ToolkitState& TheToolkit() {
  static ToolkitState state;
  return state;
}

bool& InsertMode = TheToolkit().insertMode;
TextColours& NormalColours = TheToolkit().normalColours;

void ResetToolkit() {
  TheToolkit() = ToolkitState();
  // The display look of the backend now installed, not of the one before.
  VideoInit();
}
