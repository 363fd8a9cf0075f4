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

std::string rule(std::string text) {
  text.resize(kRuleWidth, ' ');
  return text;
}

// The name window with the rules for the file name.
void openNameWindow(int frameCount) {
  MakeWindow(2, 2, 23, 78, ColourAttr(14, 1), 4, 0, 0);
  WindowTitle(frameCount == 1 ? "[ Create Style - Set Margins ]" : "[ Create Style ]", 1);
  WindowCentre(2, rule("1. Enter the name for the STYLE FILE (extension .STY added automatically)"));
  WindowCentre(3, rule("   Style file is created in the current (default) directory."));
  WindowCentre(5, rule("2. Style filename must be a VALID DOS filename!"));
  WindowCentre(
      7, rule(frameCount == 1 ? std::string("3. This is a SINGLE FRAME style that you are creating!")
                              : "3. This style will contain " + std::to_string(frameCount) + " frames!!"));
}

// The blackboard, and the frame definition again after every "Modify
// Frame", until the style is saved or a modify pass is cancelled.
void blackboardUntilSaved(int frameCount) {
  while (showBlackboard(frameCount) == BlackboardOutcome::ModifyFrames) {
    if (defineFrames(frameCount) == FrameEntry::Cancelled) return;
  }
}

}  // namespace

void chooseFrameCount() {
  MenuSpec menu = MainFlowMenu({"1 Frame ", "2 Frames", "3 Frames", "4 Frames", "5 Frames"});
  int count = PullDownMenu(menu);
  if (count >= 1 && count <= 5) CreateStyle(count);
}

void CreateStyle(int frameCount) {
  StyleDraft& draft = TheStyleDraft();
  draft.frameCount = frameCount;

  openNameWindow(frameCount);
  draft.name = EditField(10, 3, 8, 15, 4, "1. Style Name :", draft.name, 1, 1);
  SetPrintColour(NormalColours.foreground, NormalColours.background);
  PrintAt(10, 3, std::string(70, ' '));
  if (draft.name.empty() || draft.name == " ") {
    RemoveWindow();
    return;
  }

  if (defineFrames(frameCount) == FrameEntry::Cancelled) return;
  blackboardUntilSaved(frameCount);
}

void ModifyOpenedStyle() {
  while (OpenWindowCount() > 0) RemoveWindow();
  SetPrintColour(0, 0);
  ClearScreen();
  blackboardUntilSaved(TheStyleDraft().frameCount);
}
