#include "toolkit/file_picker_palette.h"

#include "toolkit/file_picker.h"
#include "toolkit/screen_image.h"
#include "toolkit/toolkit_state.h"

namespace {

// Blue on light grey with a yellow on magenta bar; the monochrome adapter
// shows black on light grey with a bright white on black bar.
constexpr PickerPalette kColourPalette{12, 113, 127, 113, 94, 113, 251};
constexpr PickerPalette kMonochromePalette{12, 112, 112, 112, 15, 112, 240};

PickerPalette& Palette() { return TheToolkit().pickerPalette; }

}  // namespace

const PickerPalette& CurrentPickerPalette() { return Palette(); }

void PickerColours() { Palette() = MonochromeDisplay() ? kMonochromePalette : kColourPalette; }
