#include "styleeditor/element_colour_pick.h"

#include "colours/colour_pickers.h"

ElementColour PickElementColour() {
  ColourChoice choice;
  pickForeground(choice);
  pickBackground(choice);
  return {choice.foregroundNumber, choice.backgroundNumber, choice.sequence()};
}

void UseBorduroColourPickers() { SetColourPickerVariant(ColourPickerVariant::Borduro); }
