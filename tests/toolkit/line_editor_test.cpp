#include "toolkit/line_editor.h"

#include <gtest/gtest.h>

#include "platform/terminal/runtime.h"
#include "support/harness.h"
#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

namespace {

const std::string kFill = "░";

std::string Repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

// Runs the editor until the key script runs out, leaving the field as it
// stands mid-edit.
void EditUntilKeysRunOut(int row, int col, int maxLen, const std::string& prompt,
                         const std::string& defaultAnswer) {
  EXPECT_THROW(EditField(row, col, maxLen, 15, 1, prompt, defaultAnswer, 0, 0), ScriptExhausted);
}

}  // namespace

TEST(EditField, PromptThenFieldOfFillCharacters) {
  Harness harness;
  EditUntilKeysRunOut(5, 6, 25, "SysOp...: ", "");
  EXPECT_EQ(harness.text(5, 6, 10), "SysOp...: ");
  EXPECT_EQ(harness.text(5, 16, 25), Repeat(kFill, 25));
  EXPECT_EQ(harness.text(5, 41, 1), " ");
  EXPECT_EQ(harness.attr(5, 6), ColourAttr(15, 1));
  EXPECT_EQ(harness.attr(5, 40), ColourAttr(15, 1));
  EXPECT_EQ(TheScreen().cursorRow(), 5);
  EXPECT_EQ(TheScreen().cursorColumn(), 16);
  EXPECT_TRUE(TheScreen().cursorVisible());
  EXPECT_EQ(harness.text(25, 76, 3), "OVR");
  EXPECT_EQ(harness.attr(25, 76), ColourAttr(15, 1));
  EXPECT_EQ(TheScreen().cursorShape(), CursorShape::ThinBar);
}

TEST(EditField, FieldIsShortenedToStopBeforeColumn80) {
  Harness harness;
  EditUntilKeysRunOut(3, 30, 40, std::string(23, 'p'), std::string(40, 'd'));
  // 30 + 23 + 27 = 80: the field is columns 53-79 and the default is cut to it.
  EXPECT_EQ(harness.text(3, 53, 27), std::string(27, 'd'));
  EXPECT_EQ(harness.text(3, 80, 1), " ");
  EXPECT_EQ(harness.attr(3, 80), 7);
}

TEST(EditField, DefaultShownAndCursorOnTheFirstCharacter) {
  Harness harness;
  EditUntilKeysRunOut(2, 1, 8, "> ", "abc");
  EXPECT_EQ(harness.text(2, 1, 10), "> abc" + Repeat(kFill, 5));
  EXPECT_EQ(TheScreen().cursorColumn(), 3);
}

TEST(EditField, OneLetterReplyOverwriteAndInsert) {
  {
    Harness harness;
    harness.keys({"n", keys::Enter});
    EXPECT_EQ(EditField(10, 5, 1, 14, 1, "Accept These? [Y/N]: ", "Y", 1, 1), "N");
    EXPECT_TRUE(harness.soundNames().empty());
    EXPECT_EQ(harness.text(10, 26, 1), "N");
  }
  Harness harness;
  InsertMode = true;
  harness.keys({"n", keys::Enter});
  EXPECT_EQ(EditField(10, 5, 1, 14, 1, "Accept These? [Y/N]: ", "Y", 1, 1), "Y");
  EXPECT_EQ(harness.soundNames(), std::vector<std::string>{"error"});
}

TEST(EditField, RightPastTheEndAppendsABlank) {
  Harness harness;
  harness.keys({keys::End, keys::Right, "x"});
  EditUntilKeysRunOut(1, 1, 10, "", "abc");
  EXPECT_EQ(harness.text(1, 1, 10), "abc" + kFill + "x" + Repeat(kFill, 5));
  EXPECT_EQ(TheScreen().cursorColumn(), 6);
  Harness again;
  again.keys({keys::End, keys::Right, "x", keys::Enter});
  EXPECT_EQ(EditField(1, 1, 10, 15, 1, "", "abc", 0, 0), "abc x");
  EXPECT_EQ(again.text(1, 1, 10), "abc x     ");
}

TEST(EditField, RefusedKeysSoundTheErrorToneAndChangeNothing) {
  struct Case {
    const char* name;
    bool insert;
    std::vector<KeyCode> keys;
    std::string defaultAnswer;
    std::string expected;
  };
  const Case cases[] = {
      {"left at position 1", false, {keys::Left}, "ab", "ab"},
      {"right at maxLen", false, {keys::End, keys::Right}, "abcd", "abcd"},
      {"insert into a full field", true, {"z"}, "abcd", "abcd"},
      {"up", false, {keys::Up}, "ab", "ab"},
      {"tab", false, {keys::Tab}, "ab", "ab"},
      {"overwrite past the field", false, {"1", "2", "3", "4", "5"}, "", "1234"},
      {"backspace at position 1", false, {keys::Backspace}, "ab", "ab"},
      {"alt-x", false, {keys::Extended(45)}, "ab", "ab"},
      {"alt-] in insert mode", true, {keys::Extended(27)}, "ab", "ab"},
      {"f11", false, {keys::Extended(133)}, "ab", "ab"},
      {"shift-f1", false, {keys::Extended(84)}, "ab", "ab"},
      {"ctrl-left", false, {keys::Extended(115)}, "ab", "ab"},
      {"alt-up", true, {keys::Extended(152)}, "ab", "ab"},
  };
  for (const Case& c : cases) {
    Harness harness;
    InsertMode = c.insert;
    for (const KeyCode& key : c.keys) harness.keys({key});
    harness.keys({keys::Enter});
    EXPECT_EQ(EditField(4, 1, 4, 15, 1, "", c.defaultAnswer, 0, 0), c.expected) << c.name;
    EXPECT_EQ(harness.soundNames(), std::vector<std::string>{"error"}) << c.name;
  }
}

TEST(EditField, EditingKeys) {
  struct Case {
    const char* name;
    bool insert;
    std::vector<KeyCode> keys;
    std::string expected;
  };
  const Case cases[] = {
      {"ctrl-end in the middle erases all", false, {keys::Right, keys::Right, keys::CtrlEnd}, ""},
      {"del under the cursor", false, {keys::Right, keys::Del}, "acde"},
      {"del past the end", false, {keys::End, keys::Del}, "abcde"},
      {"backspace removes the left neighbour", false, {keys::Right, keys::Right, keys::Backspace}, "acde"},
      {"insert in the middle", true, {keys::Right, "X"}, "aXbcde"},
      {"overwrite in the middle", false, {keys::Right, "X"}, "aXcde"},
      {"home then type", false, {keys::End, keys::Home, "Z"}, "Zbcde"},
      {"end then type appends", false, {keys::End, "f"}, "abcdef"},
  };
  for (const Case& c : cases) {
    Harness harness;
    InsertMode = c.insert;
    for (const KeyCode& key : c.keys) harness.keys({key});
    harness.keys({keys::Enter});
    EXPECT_EQ(EditField(4, 1, 10, 15, 1, "", "abcde", 0, 0), c.expected) << c.name;
    EXPECT_TRUE(harness.soundNames().empty()) << c.name;
  }
}

TEST(EditField, EscReturnsEmptyAndBlanksTheField) {
  Harness harness;
  harness.keys({"h", "i", keys::Esc});
  EXPECT_EQ(EditField(6, 3, 10, 15, 1, "Name: ", "abc", 0, 0), "");
  EXPECT_EQ(harness.text(6, 9, 10), std::string(10, ' '));
  EXPECT_EQ(harness.text(6, 3, 6), "Name: ");
}

TEST(EditField, FinishRestoresCursorAndColours) {
  Harness harness;
  NormalColours = TextColours{14, 1};
  TheScreen().locate(12, 34);
  TheScreen().setPrintColour(2, 0);
  harness.type("ab");
  harness.keys({keys::Enter});
  EXPECT_EQ(EditField(3, 1, 5, 15, 4, "", "", 1, 1), "AB");
  EXPECT_EQ(harness.text(3, 1, 5), "AB   ");
  EXPECT_EQ(harness.attr(3, 1), ColourAttr(14, 1));
  EXPECT_EQ(harness.attr(3, 5), ColourAttr(14, 1));
  EXPECT_EQ(TheScreen().cursorRow(), 12);
  EXPECT_EQ(TheScreen().cursorColumn(), 34);
  EXPECT_FALSE(TheScreen().cursorVisible());
  EXPECT_EQ(TheScreen().printForeground(), 14);
  EXPECT_EQ(TheScreen().printBackground(), 1);
  // Without the colour restore the answer stays in the field colours.
  Harness again;
  again.type("ab");
  again.keys({keys::Enter});
  EditField(3, 1, 5, 15, 4, "", "", 0, 0);
  EXPECT_EQ(again.attr(3, 1), ColourAttr(15, 4));
}

TEST(EditField, RowAndColumnZeroMeanTheCursor) {
  Harness harness;
  TheScreen().locate(9, 20);
  harness.keys({keys::Enter});
  EditField(0, 0, 3, 15, 1, "Q? ", "y", 0, 0);
  EXPECT_EQ(harness.text(9, 20, 4), "Q? y");
}

TEST(EditField, InsToggleShowsModeAndShapeAndOutlivesTheField) {
  Harness harness;
  harness.keys({keys::Ins});
  EditUntilKeysRunOut(1, 1, 5, "", "");
  EXPECT_TRUE(InsertMode);
  EXPECT_EQ(harness.text(25, 76, 3), "INS");
  EXPECT_EQ(TheScreen().cursorShape(), CursorShape::TallBlock);
  EXPECT_EQ(TheScreen().cursorRow(), 1);
  harness.keys({keys::Ins});
  EditUntilKeysRunOut(1, 1, 5, "", "");
  EXPECT_FALSE(InsertMode);
  EXPECT_EQ(harness.text(25, 76, 3), "OVR");
  EXPECT_EQ(TheScreen().cursorShape(), CursorShape::ThinBar);
}

TEST(EditField, HotKeyLeavesTheEditorUntouched) {
  Harness harness;
  InsertMode = true;
  int helps = 0;
  BindHotKey(keys::F1, [&] {
    ++helps;
    MakeWindow(2, 2, 20, 70, 0x4F, 2, 2, 1);
    TheScreen().setPrintColour(0, 0);
    TheScreen().setCursorVisible(false);
    TheScreen().setCursorShape(CursorShape::ThinBar);
    WaitForEsc();
    RemoveWindow();
  });
  harness.keys({keys::Right, keys::F1, "q", keys::F1, keys::Esc});
  EditUntilKeysRunOut(5, 10, 10, "", "abc");
  EXPECT_EQ(helps, 1);
  EXPECT_TRUE(InsertMode);
  EXPECT_EQ(harness.text(5, 10, 10), "abc" + Repeat(kFill, 7));
  EXPECT_EQ(TheScreen().cursorColumn(), 11);
  EXPECT_TRUE(TheScreen().cursorVisible());
  EXPECT_EQ(TheScreen().cursorShape(), CursorShape::TallBlock);
  EXPECT_EQ(harness.attr(5, 10), ColourAttr(15, 1));
  harness.keys({"X", keys::Enter});
  EXPECT_EQ(EditField(5, 10, 10, 15, 1, "", "abc", 0, 0), "Xabc");
}

TEST(EditField, BorduroDifferences) {
  Harness harness;
  SetEditorVariant(EditorVariant::Borduro);
  TheScreen().setPrintColour(10, 0);
  harness.keys({keys::Right, keys::Right, keys::Backspace});
  EditUntilKeysRunOut(7, 1, 8, "P: ", "abcdef");
  EXPECT_EQ(harness.attr(7, 1), ColourAttr(10, 0));  // prompt in the print colour
  EXPECT_EQ(harness.attr(7, 4), ColourAttr(15, 1));
  EXPECT_EQ(harness.text(7, 4, 8), "abcde___");
  EXPECT_EQ(TheScreen().cursorColumn(), 5);
  // A default that starts with a blank is not shown (but is still the text).
  harness.keys({keys::Enter});
  EXPECT_EQ(EditField(8, 1, 4, 15, 1, "", " x", 0, 0), " x");
  Harness again;
  SetEditorVariant(EditorVariant::Borduro);
  EditUntilKeysRunOut(8, 1, 4, "", " x");
  EXPECT_EQ(again.text(8, 1, 4), "____");
}

TEST(EditField, EndStandsPastTheLastCharacterOnlyWhileTheFieldHasRoom) {
  struct Case {
    std::string text;
    int maxLen;
    int position;
  };
  for (const Case& c : {Case{"abc", 10, 4}, Case{"abcd", 4, 4}, Case{"abc", 4, 4}, Case{"", 5, 1}}) {
    Harness harness;
    harness.keys({keys::End});
    EditUntilKeysRunOut(2, 11, c.maxLen, "", c.text);
    EXPECT_EQ(TheScreen().cursorColumn(), 10 + c.position) << c.text << " in " << c.maxLen;
  }
}

TEST(EditField, OverwriteAtTheLastColumnLeavesTheCursorJustPastTheField) {
  // 70 + 3 + 7 = 80: the field is columns 73-79, the cursor may stand on 80.
  Harness harness;
  InsertMode = false;
  harness.keys({keys::End, "z"});
  EditUntilKeysRunOut(4, 70, 20, "P: ", "abcdef");
  EXPECT_EQ(harness.text(4, 73, 7), "abcdefz");
  EXPECT_EQ(TheScreen().cursorColumn(), 80);
  // A full field: End stands on the last character, typing replaces it, and
  // from one past the field typing and Right are refused.
  Harness full;
  full.keys({keys::End, "y", "w", keys::Right, keys::Enter});
  EXPECT_EQ(EditField(4, 70, 20, 15, 1, "P: ", "abcdefz", 0, 0), "abcdefy");
  EXPECT_EQ(full.soundNames(), (std::vector<std::string>{"error", "error"}));
}
