#pragma once
// Key scripts for driving the whole style editor headless.

#include <string>
#include <vector>

#include "platform/keys/keycode.h"
#include "support/harness.h"

// Colour picks by menu position: the foreground's first menu (1 BLUE ..
// 6 YELLOW, 7 WHITE, 8 BLACK), its shade entry, the background (1 BLUE ..
// 8 BLACK).
struct ColourPick {
  int foreground;
  int shade;
  int background;
};
inline constexpr ColourPick kWhiteBoldBlue{7, 2, 1};
inline constexpr ColourPick kYellowBoldBlue{6, 3, 1};
inline constexpr ColourPick kRedBoldGreen{4, 2, 2};

class BorduroScript {
 public:
  explicit BorduroScript(Harness& harness) : harness_(harness) {}

  // Enter on the title screen.
  BorduroScript& title() { return key(keys::Enter); }
  // Item `item` of a menu that opens on item 1.
  BorduroScript& menu(int item) {
    for (int i = 1; i < item; ++i) key(keys::Down);
    return key(keys::Enter);
  }
  // Main menu "Create Style", the frame count, the name typed over an
  // emptied field.
  BorduroScript& create(int frames, const std::string& name) {
    menu(1).menu(frames);
    key(keys::CtrlEnd);
    return type(name + "\r");
  }
  // The eight character numbers of a frame, then "N" for no changes.
  BorduroScript& frame(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) type(entry + "\r");
    return key(keys::Enter);
  }
  BorduroScript& pick(ColourPick colour) {
    return menu(colour.foreground).menu(colour.shade).menu(colour.background);
  }
  // An element menu item, then its colour.
  BorduroScript& colour(int item, ColourPick colour) { return menu(item).pick(colour); }
  // The modify-or-save menu.
  BorduroScript& modify() { return menu(1); }
  BorduroScript& save() { return menu(2); }
  BorduroScript& exit() { return menu(3); }

  BorduroScript& key(const KeyCode& code) {
    harness_.keys({code});
    return *this;
  }
  BorduroScript& type(const std::string& text) {
    harness_.type(text);
    return *this;
  }

 private:
  Harness& harness_;
};

inline const std::vector<std::string> kDoubleCharacters = {"201", "187", "205", "205",
                                                           "186", "186", "200", "188"};

// The colours of the worked example in the "Frame 1/1" menu, "End" and
// "Save It".
inline void colourDoubleAndSave(BorduroScript& script) {
  for (int item = 1; item <= 8; ++item) script.colour(item, kWhiteBoldBlue);
  script.colour(9, kYellowBoldBlue).menu(10).save();
}

// The whole DOUBLE design of the worked example up to the saved file; the
// main menu is open afterwards.
inline void designDouble(BorduroScript& script, const std::string& name = "double") {
  script.create(1, name).frame(kDoubleCharacters);
  colourDoubleAndSave(script);
}
