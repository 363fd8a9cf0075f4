#pragma once
// EditField: every typed answer of both programs. Prompt, a field of fixed
// length, a default answer, insert or overwrite typing; Enter or Esc ends it.

#include <string>

// Typing mode shared by every field of a run: false is overwrite.
extern bool& InsertMode;

struct TextColours {
  int foreground = 14;
  int background = 1;
};
// The program's normal text colours, 14 on 1.
extern TextColours& NormalColours;

// placardo's editor, or borduro's copy with its four differences (prompt in
// the current print colour, "_" as fill, default shown only when it starts
// above a blank, Backspace removes the last character).
enum class EditorVariant { Placardo, Borduro };
void SetEditorVariant(EditorVariant variant);

// Row or column 0 means the cursor's current one. Returns the answer (empty
// after Esc), upper-cased when upperCase > 0.
std::string EditField(int row, int col, int maxLen, int fg, int bg, const std::string& prompt,
                      const std::string& defaultAnswer, int restoreColours, int upperCase);
