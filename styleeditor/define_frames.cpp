#include "styleeditor/define_frames.h"

#include <array>
#include <optional>
#include <vector>

#include "platform/terminal/runtime.h"
#include "styleeditor/frame_rings.h"
#include "styleeditor/style_draft.h"
#include "toolkit/cells.h"
#include "toolkit/console.h"
#include "toolkit/keyboard.h"
#include "toolkit/line_editor.h"
#include "toolkit/sounds.h"
#include "toolkit/windows.h"

namespace {

// The character window over the name window (or the blackboard's title
// bar), and the small drawing of the frames inside it, right of the fields.
constexpr WindowPlace kCharacterWindow{2, 2, 23, 78};
constexpr RingsPlace kMiniPreview{13, 50, 23, 70};

constexpr int kHeadingRow = 14;
constexpr int kFirstPromptRow = 15;
constexpr int kConfirmRow = 23;
constexpr int kPromptColumn = 3;
constexpr int kFieldColumn = 40;  // after a prompt of 37 characters

// One prompt per element, in element order; 37 characters each, so every
// field stands in columns 40 to 42.
const std::array<const char*, kFrameElements> kPrompts = {
    "TOP LEFT CORNER Character Number....:", "TOP RIGHT CORNER Character Number...:",
    "TOP LINE Character Number...........:", "BOTTOM LINE Character Number........:",
    "LEFT VERTICAL Character Number......:", "RIGHT VERTICAL Character Number.....:",
    "BOTTOM LEFT CORNER Character Number.:", "BOTTOM RIGHT CORNER Character Number:",
};

bool isCancelAnswer(const std::string& answer) { return answer.empty() || answer == " "; }

// Where the refusal note stands: on the field's own row, one blank after
// it, so that it cannot read as the value of the field below.
constexpr int kWhyColumn = kFieldColumn + 4;

// Says for a second, beside a field, which numbers a field takes; the
// cells, the cursor and the print colour there are put back afterwards.
// Keys typed meanwhile wait for the field.
void showWhyRefused(int fieldRow) {
  static const std::string kWhy = "0 to 255, not 34";
  Screen& screen = TheScreen();
  const int row = fieldRow;
  std::vector<ScreenCell> under;
  for (int i = 0; i < static_cast<int>(kWhy.size()); ++i)
    under.push_back(*screen.cellAt(row, kWhyColumn + i));
  const int cursorRow = screen.cursorRow();
  const int cursorColumn = screen.cursorColumn();
  const int foreground = screen.printForeground();
  const int background = screen.printBackground();
  SetPrintColour(15, 4);
  PrintAt(row, kWhyColumn, kWhy);
  WaitSeconds(1);
  for (int i = 0; i < static_cast<int>(kWhy.size()); ++i)
    *screen.cellAt(row, kWhyColumn + i) = under[static_cast<std::size_t>(i)];
  screen.locate(cursorRow, cursorColumn);
  SetPrintColour(foreground, background);
}

// Asks one element's character number until it names a storable character
// (0..255, not the double quote); a refused number sounds the error tone,
// says why beside the field for a moment, and the field is asked again with
// the entry it had. Returns nothing when the
// field may cancel and the answer is empty or one blank.
std::optional<std::string> askCharacter(int element, const std::string& current, bool mayCancel) {
  for (;;) {
    std::string answer = EditField(kFirstPromptRow + element, kPromptColumn, 3, 15, 4,
                                   kPrompts[static_cast<std::size_t>(element)], current, 1, 1);
    if (mayCancel && isCancelAnswer(answer)) return std::nullopt;
    if (StorableCharacter(answer)) return answer;
    ErrorTone();
    showWhyRefused(kFirstPromptRow + element);
  }
}

}  // namespace

std::string FrameHeading(int frame, int frameCount) {
  if (frameCount == 1) return "FRAME Definition - Single Frame";
  if (frame == frameCount) return "FRAME Definition - INNER Frame";
  if (frameCount == 2) return "FRAME Definition - OUTER Frame";
  static const std::array<const char*, 4> kMiddle = {
      "FRAME Definition - OUTER Frame ", "FRAME Definition - 2nd Frame  ", "FRAME Definition - 3rd Frame  ",
      "FRAME Definition - 4th Frame  "};
  return kMiddle[static_cast<std::size_t>(frame - 1)];
}

void drawMiniPreview() {
  const StyleDraft& draft = TheStyleDraft();
  DrawFrameRings(kMiniPreview, [&draft](int frame, FrameElement which, int row, int col, int count) {
    const std::string& entry =
        draft.frames[static_cast<std::size_t>(frame - 1)].elements[static_cast<std::size_t>(which)].entry;
    PrintAt(row, col, std::string(static_cast<std::size_t>(count), static_cast<char>(EntryCharacter(entry))));
  });
}

FrameEntry defineFrames(int frameCount) {
  StyleDraft& draft = TheStyleDraft();
  const ScopedWindow characterWindow(kCharacterWindow, ColourAttr(14, 1), 4, 0, 0);
  WindowTitle("[ Create Style - Select Characters ]", 2);
  WindowTitle("[ Creating: " + draft.name + ".STY ]", 4);
  WindowTitle("[ Press F2 for Character Chart ]", 6);

  for (int k = 1; k <= frameCount; ++k) {
    FrameDef& frame = draft.frames[static_cast<std::size_t>(k - 1)];
    for (;;) {
      PrintAt(kHeadingRow, kPromptColumn, FrameHeading(k, frameCount));
      for (int e = 0; e < kFrameElements; ++e) {
        PrintAt(kFirstPromptRow + e, kPromptColumn,
                std::string(kPrompts[static_cast<std::size_t>(e)]) + "   ");
      }
      for (int e = 0; e < kFrameElements; ++e) {
        std::string& entry = frame.elements[static_cast<std::size_t>(e)].entry;
        std::optional<std::string> answer = askCharacter(e, entry, k == 1 && e == 0);
        if (!answer) return FrameEntry::Cancelled;
        entry = *answer;
        drawMiniPreview();
      }
      if (EditField(kConfirmRow, kPromptColumn, 1, 15, 4, "Make Changes? (Y/N): ", "N", 1, 1) == "N") break;
    }
  }

  // Every window goes, the ones beneath this one too (the name window and
  // the wallpaper, or the blackboard's title bar); their owners find them
  // gone.
  RemoveEveryWindow();
  SetPrintColour(0, 0);
  ClearScreen();
  return FrameEntry::Confirmed;
}
