#include "toolkit/toolkit_state.h"

#include "toolkit/keyboard_state.h"
#include "toolkit/line_editor.h"
#include "toolkit/menus.h"
#include "toolkit/screen_image.h"
#include "toolkit/windows.h"

namespace {

// Placardo's capacities: 15 windows, 12,000 store slots.
constexpr int kDefaultWindowCapacity = 15;
constexpr int kDefaultStoreSlots = 12000;

}  // namespace

void ResetToolkit() {
  ConfigureWindowStack(kDefaultWindowCapacity, kDefaultStoreSlots);
  InsertMode = false;
  NormalColours = TextColours{14, 1};
  ResetKeyboard();
  ProgramMenu() = MenuSpec{};
  SetEditorVariant(EditorVariant::Placardo);
  // The display look of the backend now installed, not of the one before.
  VideoInit();
}
