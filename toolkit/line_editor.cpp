#include "toolkit/line_editor.h"

#include <algorithm>

#include "platform/keys/keycode.h"
#include "platform/terminal/runtime.h"
#include "platform/text/cp437.h"
#include "toolkit/keyboard.h"
#include "toolkit/sounds.h"
#include "toolkit/toolkit_state.h"

namespace {

constexpr int kIndicatorRow = 25;
constexpr int kIndicatorColumn = 76;

// One field being edited: the working text, the 1-based character position
// (up to one past the field) and where the field stands.
struct Field {
  int row;
  int start;  // column of the first field character
  int maxLen;
  int fg;
  int bg;
  char fill;
  std::string text;
  int position = 1;

  int length() const { return static_cast<int>(text.size()); }

  void redraw() const {
    Screen& screen = TheScreen();
    screen.setPrintColour(fg, bg);
    screen.locate(row, start);
    screen.print(text);
    screen.print(std::string(static_cast<std::size_t>(std::max(0, maxLen - length())), fill));
  }

  void showIndicator() const {
    Screen& screen = TheScreen();
    const int cursorRow = screen.cursorRow();
    const int cursorColumn = screen.cursorColumn();
    screen.setPrintColour(fg, bg);
    screen.locate(kIndicatorRow, kIndicatorColumn);
    screen.print(InsertMode ? "INS" : "OVR");
    screen.setCursorShape(InsertMode ? CursorShape::TallBlock : CursorShape::ThinBar);
    screen.locate(cursorRow, cursorColumn);
  }
};

bool IsTypable(const KeyCode& key) { return key.size() == 1 && key[0] >= ' ' && key[0] <= '~'; }

// Acts on one key; returns false when the key ends the field.
bool ApplyKey(Field& field, const KeyCode& key) {
  Screen& screen = TheScreen();
  if (key == keys::Esc) {
    screen.locate(field.row, field.start);
    screen.print(std::string(field.text.size(), ' '));
    field.text.clear();
    return false;
  }
  if (key == keys::Enter) return false;
  if (key == keys::Del) {
    if (field.position <= field.length()) field.text.erase(static_cast<std::size_t>(field.position - 1), 1);
    field.redraw();
  } else if (key == keys::Ins) {
    InsertMode = !InsertMode;
    field.showIndicator();
  } else if (key == keys::Home) {
    field.position = 1;
  } else if (key == keys::End) {
    field.position = field.length();
    if (field.position < field.maxLen) ++field.position;
    if (field.position < 1) field.position = 1;
  } else if (key == keys::Left) {
    if (field.position > 1) {
      --field.position;
    } else {
      ErrorTone();
    }
  } else if (key == keys::Right) {
    if (field.position < field.maxLen) {
      if (field.position > field.length()) field.text.push_back(' ');
      ++field.position;
    } else {
      ErrorTone();
    }
  } else if (key == keys::CtrlEnd) {
    field.text.clear();
    field.position = 1;
    field.redraw();
  } else if (key == keys::Backspace) {
    if (field.position > 1) {
      --field.position;
      if (TheToolkit().editorVariant == EditorVariant::Borduro) {
        if (!field.text.empty()) field.text.pop_back();
      } else if (field.position <= field.length()) {
        field.text.erase(static_cast<std::size_t>(field.position - 1), 1);
      }
      field.redraw();
    } else {
      ErrorTone();
    }
  } else if (IsTypable(key)) {
    const std::size_t at = static_cast<std::size_t>(field.position - 1);
    if (InsertMode) {
      if (field.length() < field.maxLen) {
        field.text.insert(std::min(at, field.text.size()), 1, key[0]);
        ++field.position;
        field.redraw();
      } else {
        ErrorTone();
      }
    } else if (field.position <= field.maxLen) {
      if (at < field.text.size()) {
        field.text[at] = key[0];
      } else {
        field.text.resize(at, ' ');
        field.text.push_back(key[0]);
      }
      screen.setPrintColour(field.fg, field.bg);
      screen.locate(field.row, field.start + field.position - 1);
      screen.print(std::string(1, key[0]));
      ++field.position;
    } else {
      ErrorTone();
    }
  } else {
    ErrorTone();
  }
  return true;
}

}  // namespace

void SetEditorVariant(EditorVariant variant) { TheToolkit().editorVariant = variant; }

std::string EditField(int row, int col, int maxLen, int fg, int bg, const std::string& prompt,
                      const std::string& defaultAnswer, int restoreColours, int upperCase) {
  Screen& screen = TheScreen();
  const bool borduro = TheToolkit().editorVariant == EditorVariant::Borduro;
  if (!borduro) screen.setPrintColour(fg, bg);
  if (maxLen < 0) maxLen = 0;
  std::string text = defaultAnswer.substr(0, static_cast<std::size_t>(maxLen));
  if (col == 0) col = screen.cursorColumn();
  if (row == 0) row = screen.cursorRow();
  // The console cursor cannot leave the screen, so a field asked for off it
  // stands at the nearest edge, where its prompt is printed too.
  row = std::clamp(row, 1, kScreenRows);
  col = std::clamp(col, 1, kScreenColumns);
  const int entryRow = screen.cursorRow();
  const int entryColumn = screen.cursorColumn();

  screen.locate(row, col);
  screen.print(prompt);
  const int start = col + static_cast<int>(prompt.size());
  // The field stops short of column 80 so the cursor can always stand one
  // column past it.
  while (maxLen > 0 && start + maxLen > kScreenColumns) --maxLen;
  // A default longer than the shortened field would run past it.
  if (static_cast<int>(text.size()) > maxLen) text.resize(static_cast<std::size_t>(maxLen));

  Field field{row, start, maxLen, fg, bg, borduro ? '_' : static_cast<char>(176), std::string()};
  screen.setPrintColour(fg, bg);
  screen.locate(row, start);
  screen.print(std::string(static_cast<std::size_t>(maxLen), field.fill));
  if (!text.empty() && (!borduro || static_cast<unsigned char>(text[0]) > ' ')) {
    screen.locate(row, start);
    screen.print(text);
  }
  field.text = text;

  while (true) {
    screen.setPrintColour(fg, bg);
    screen.locate(row, start + field.position - 1);
    screen.setCursorVisible(true);
    field.showIndicator();
    if (!ApplyKey(field, WaitKey())) break;
  }

  if (restoreColours > 0) screen.setPrintColour(NormalColours.foreground, NormalColours.background);
  if (upperCase > 0) field.text = UpperCased(field.text);
  screen.locate(row, start);
  screen.print(field.text);
  screen.print(std::string(static_cast<std::size_t>(std::max(0, maxLen - field.length())), ' '));
  screen.locate(entryRow, entryColumn);
  screen.setCursorVisible(false);
  screen.setPrintColour(NormalColours.foreground, NormalColours.background);
  return field.text;
}
