#include "styleeditor/create_style.h"

#include <string>

#include "styleeditor/blackboard.h"
#include "styleeditor/define_frames.h"
#include "styleeditor/main_menus.h"
#include "styleeditor/style_draft.h"
#include "toolkit/cells.h"
#include "toolkit/console.h"
#include "toolkit/line_editor.h"
#include "toolkit/windows.h"

namespace {

constexpr std::size_t kRuleWidth = 73;

constexpr WindowPlace kNameWindow{2, 2, 23, 78};
// The name field on window row 8, inside the left border.
constexpr int kNameRow = kNameWindow.row(8);
constexpr int kNameColumn = kNameWindow.column(1);

std::string rule(std::string text) {
  text.resize(kRuleWidth, ' ');
  return text;
}

// The name window with the rules for the file name; it stays beneath the
// character window while the frames are entered.
ScopedWindow openNameWindow(int frameCount) {
  ScopedWindow window(kNameWindow, ColourAttr(14, 1), 4, 0, 0);
  WindowTitle(frameCount == 1 ? "[ Create Style - Set Margins ]" : "[ Create Style ]", 1);
  WindowCentre(2, rule("1. Enter the name for the STYLE FILE (extension .STY added automatically)"));
  WindowCentre(3, rule("   Style file is created in the current (default) directory."));
  WindowCentre(5, rule("2. Style filename must be a VALID DOS filename!"));
  WindowCentre(
      7, rule(frameCount == 1 ? std::string("3. This is a SINGLE FRAME style that you are creating!")
                              : "3. This style will contain " + std::to_string(frameCount) + " frames!!"));
  return window;
}

// The name, then the frames. False when the name or the first corner is
// left empty; the name window is gone either way.
bool nameAndFramesEntered(int frameCount) {
  StyleDraft& draft = TheStyleDraft();
  const ScopedWindow nameWindow = openNameWindow(frameCount);
  draft.name = EditField(kNameRow, kNameColumn, 8, 15, 4, "1. Style Name :", draft.name, 1, 1);
  SetPrintColour(NormalColours.foreground, NormalColours.background);
  PrintAt(kNameRow, kNameColumn, std::string(70, ' '));
  if (draft.name.empty() || draft.name == " ") return false;
  return defineFrames(frameCount) == FrameEntry::Confirmed;
}

}  // namespace

void chooseFrameCount() {
  MenuSpec menu = MainFlowMenu({"1 Frame ", "2 Frames", "3 Frames", "4 Frames", "5 Frames"});
  int count = PullDownMenu(menu);
  if (count >= 1 && count <= 5) CreateStyle(count);
}

void CreateStyle(int frameCount) {
  TheStyleDraft().frameCount = frameCount;
  if (nameAndFramesEntered(frameCount)) showBlackboard(frameCount);
}

void ModifyOpenedStyle() {
  RemoveEveryWindow();
  SetPrintColour(0, 0);
  ClearScreen();
  showBlackboard(TheStyleDraft().frameCount);
}
