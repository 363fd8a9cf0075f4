#include "styleeditor/blackboard.h"

#include <array>

#include "platform/process/failure.h"
#include "styleeditor/define_frames.h"
#include "styleeditor/element_colour_pick.h"
#include "styleeditor/frame_rings.h"
#include "styleeditor/main_menus.h"
#include "styleeditor/save_failure.h"
#include "styleeditor/style_draft.h"
#include "styleeditor/style_file.h"
#include "styleeditor/wallpaper.h"
#include "toolkit/cells.h"
#include "toolkit/console.h"
#include "toolkit/menus.h"
#include "toolkit/windows.h"

namespace {

// The title bar across the top of the black screen, the rings of the
// frames below it and the text colour's sample inside them.
constexpr WindowPlace kTitleBar{1, 1, 3, 80};
constexpr RingsPlace kBlackboardRings{5, 20, 20, 80};
constexpr int kTextSampleRow = 12;
constexpr int kTextSampleColumn = 46;

// The menu names of the elements, in element order.
const std::array<const char*, kFrameElements> kElementNames = {
    "T L Corner", "T R Corner", "T Line", "B Line", "L Vert", "R Vert", "B L Corner", "B R Corner",
};

// What one item of an element menu does.
struct ElementMenuItem {
  enum class Kind { Element, TextColour, OtherFrame, End };
  Kind kind;
  int value;  // the element (Element) or the frame number (OtherFrame)
  std::string label;
};

std::vector<ElementMenuItem> elementMenu(int frame, int frameCount) {
  std::vector<ElementMenuItem> items;
  for (int e = 0; e < kFrameElements; ++e) {
    items.push_back({ElementMenuItem::Kind::Element, e, kElementNames[static_cast<std::size_t>(e)]});
  }
  if (frame == 1) items.push_back({ElementMenuItem::Kind::TextColour, 0, "Text Color"});
  for (int j = 1; j <= frameCount; ++j) {
    if (j != frame) {
      items.push_back({ElementMenuItem::Kind::OtherFrame, j, "Frame " + std::to_string(j)});
    }
  }
  if (frame == frameCount) items.push_back({ElementMenuItem::Kind::End, 0, "End"});
  // Blank-filled to a common length so that the items line up.
  const std::size_t width = frameCount == 1 ? 10 : 12;
  for (ElementMenuItem& item : items) item.label.resize(width, ' ');
  return items;
}

const FrameElementDef& elementOf(int frame, FrameElement which) {
  return TheStyleDraft()
      .frames[static_cast<std::size_t>(frame - 1)]
      .elements[static_cast<std::size_t>(which)];
}

// Prints count copies of an element's character at a position in the
// element's colour.
void printElement(int frame, FrameElement which, int row, int col, int count) {
  const FrameElementDef& e = elementOf(frame, which);
  SetPrintColour(e.colour.foreground, e.colour.background);
  PrintAt(row, col, std::string(static_cast<std::size_t>(count), static_cast<char>(EntryCharacter(e.entry))));
}

void normalPrintColour() { SetPrintColour(14, 1); }

// Writes the style file; a refusal is shown and reported as false, with
// the draft untouched.
bool saveStyle() {
  try {
    WriteStyleFile(TheStyleDraft());
    return true;
  } catch (const Failure& failure) {
    showSaveFailure(failure.number());
    return false;
  }
}

// "Modify Frame" or "Save It" until one is done: true once the style is
// saved, false for "Modify Frame".
bool savedRatherThanModified() {
  for (;;) {
    MenuSpec menu = MainFlowMenu({"Modify Frame", "Save It     "});
    const int choice = PullDownMenu(menu);
    if (choice == 1) return false;
    if (choice == 2 && saveStyle()) return true;
    // Esc, or a save that failed: the user chooses again.
  }
}

}  // namespace

std::vector<std::string> ElementMenuItems(int frame, int frameCount) {
  std::vector<std::string> labels;
  for (const ElementMenuItem& item : elementMenu(frame, frameCount)) labels.push_back(item.label);
  return labels;
}

std::string ElementMenuTitle(int frame, int frameCount) {
  return "Frame " + std::to_string(frame) + "/" + std::to_string(frameCount);
}

void drawBlackboard() {
  const ElementColour& text = TheStyleDraft().textColour;
  SetPrintColour(text.foreground, text.background);
  PrintAt(kTextSampleRow, kTextSampleColumn, "Text Color");
  DrawFrameRings(kBlackboardRings, printElement);
  normalPrintColour();
}

void colourFrames(int frameCount) {
  StyleDraft& draft = TheStyleDraft();
  int current = 1;
  drawBlackboard();
  for (;;) {
    std::vector<ElementMenuItem> items = elementMenu(current, frameCount);
    MenuSpec menu;
    PlaceMenu(menu, {8, 1, 15, ColourAttr(15, 1), ColourAttr(14, 5), 3, 0});
    for (const ElementMenuItem& item : items) menu.items.push_back(item.label);
    menu.title = ElementMenuTitle(current, frameCount);
    int choice = PullDownMenu(menu);
    if (choice < 1 || choice > static_cast<int>(items.size())) continue;  // Esc: the same menu

    const ElementMenuItem& item = items[static_cast<std::size_t>(choice - 1)];
    switch (item.kind) {
      case ElementMenuItem::Kind::Element:
        draft.frames[static_cast<std::size_t>(current - 1)]
            .elements[static_cast<std::size_t>(item.value)]
            .colour = PickElementColour();
        drawBlackboard();
        break;
      case ElementMenuItem::Kind::TextColour:
        draft.textColour = PickElementColour();
        drawBlackboard();
        break;
      case ElementMenuItem::Kind::OtherFrame:
        current = item.value;
        break;
      case ElementMenuItem::Kind::End:
        return;
    }
  }
}

void showBlackboard(int frameCount) {
  for (;;) {
    const ScopedWindow titleBar(kTitleBar, ColourAttr(15, 1), 1, 0, 0);
    WindowCentre(1, frameCount == 1
                        ? std::string("[ Style Display Blackboard - 1 Frame ]")
                        : "[ Style Display Blackboard - " + std::to_string(frameCount) + " Frames ]");
    colourFrames(frameCount);
    normalPrintColour();
    if (savedRatherThanModified()) break;
    // "Modify Frame": the character entry over the title bar. Confirmed, it
    // has closed every window and cleared the screen for the next pass;
    // cancelled, the title bar goes as well and the main menu follows.
    if (defineFrames(frameCount) == FrameEntry::Cancelled) return;
  }
  normalPrintColour();
  ClearScreen();
  drawWallpaper();
}
