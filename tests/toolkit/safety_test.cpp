// Out-of-range arguments and arbitrary key sequences: nothing is written
// outside the grid or outside what the operation owns, nothing overflows,
// and every screen is left as it was found.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "picker_support.h"
#include "platform/process/failure.h"
#include "platform/terminal/runtime.h"
#include "support/harness.h"
#include "toolkit/cells.h"
#include "toolkit/line_editor.h"
#include "toolkit/menus.h"
#include "toolkit/windows.h"

namespace {

void FillPattern() {
  for (int index = 0; index < kScreenCells; ++index)
    *TheScreen().cellAtIndex(index) =
        ScreenCell{static_cast<std::uint8_t>('a' + index % 26), static_cast<std::uint8_t>(index % 127 + 1)};
}

// Every kind of key an operator (or line noise) can produce: the named
// keys, function keys, every single byte and extended keys with arbitrary
// scan codes. Drawn from a fixed generator so a failure repeats.
class KeyMix {
 public:
  explicit KeyMix(std::uint32_t seed) : state_(seed) {}

  KeyCode next(bool allowEnding) {
    static const std::vector<KeyCode> named = {
        keys::Up,  keys::Down, keys::Left, keys::Right, keys::Home, keys::End,       keys::PgUp,
        keys::PgDn, keys::Ins, keys::Del,  keys::CtrlEnd, keys::Backspace, keys::Tab, keys::F(5)};
    while (true) {
      KeyCode key;
      switch (draw(4)) {
        case 0:
          key = named[draw(static_cast<std::uint32_t>(named.size()))];
          break;
        case 1:
          key = KeyCode(1, static_cast<char>(draw(256)));
          break;
        case 2:
          key = keys::Extended(static_cast<int>(draw(256)));
          break;
        default:
          key = KeyCode(1, static_cast<char>(' ' + draw(95)));
          break;
      }
      // The menus reduce extended keys to their scan code, so 0,13 and 0,27
      // end them as Enter and Esc do.
      const KeyCode reduced = key.size() == 2 ? key.substr(1) : key;
      if (allowEnding || (reduced != keys::Enter && reduced != keys::Esc)) return key;
    }
  }

 private:
  std::uint32_t draw(std::uint32_t range) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % range;
  }
  std::uint32_t state_;
};

// "" when the screens match, else the first differing cell.
std::string FirstCellDifference(const Screen& expected, const Screen& actual) {
  for (int index = 0; index < kScreenCells; ++index) {
    const ScreenCell& want = expected.cells()[static_cast<std::size_t>(index)];
    const ScreenCell& got = actual.cells()[static_cast<std::size_t>(index)];
    if (want != got)
      return "row " + std::to_string(index / 80 + 1) + " col " + std::to_string(index % 80 + 1) + ": want " +
             std::to_string(want.character) + "/" + std::to_string(want.attribute) + ", got " +
             std::to_string(got.character) + "/" + std::to_string(got.attribute);
  }
  return "";
}

}  // namespace

TEST(Safety, PrimitivesFarOffTheGridWriteNothing) {
  struct Case {
    int row, col, height, width;
  };
  const Case cases[] = {
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {26, 1, 5, 80},
      {1, 81, 25, 5},                      {-5, -5, 5, 5},                        {INT_MIN, 1, 3, 3},
      {1, INT_MIN, 3, 3},                  {5, 5, INT_MIN, INT_MIN},
  };
  for (const Case& c : cases) {
    Harness harness;
    FillPattern();
    const Screen before = TheScreen();
    FillBlock(c.row, c.col, c.height, c.width, '#', 0x4F);
    PaintBlock(c.row, c.col, c.height, c.width, 0x4F);
    for (int style : {0, 2, 5}) DrawFrame(c.row, c.col, c.height, c.width, 0x4F, style);
    if (c.row > 25 || c.row < -1000) {
      PutText(c.row, c.col, "far", 0x4F);
      PutCentred(c.row, c.col, c.width, "far", 0x4F);
    }
    SaveStore store(64, 0x1234);
    SaveBlock(c.row, c.col, c.height, c.width, store, 3);
    RestoreBlock(c.row, c.col, c.height, c.width, store, 3);
    EXPECT_EQ(FirstCellDifference(before, TheScreen()), "") << c.row << "," << c.col << " " << c.height << "x" << c.width;
  }
}

TEST(Safety, HugeBlocksAreClippedToTheGrid) {
  Harness harness;
  FillBlock(1, 1, INT_MAX, INT_MAX, '#', 0x4F);
  for (int index = 0; index < kScreenCells; ++index)
    EXPECT_EQ(*TheScreen().cellAtIndex(index), (ScreenCell{'#', 0x4F}));
  DrawFrame(25, 80, INT_MAX, INT_MAX, 0x1F, 1);
  EXPECT_EQ(harness.text(25, 80, 1), "┌");
  EXPECT_EQ(harness.text(25, 79, 1), "#");
  // The slots of cells off the grid read as grey blanks; the store's end
  // stops the copy.
  SaveStore store(4, 0);
  SaveBlock(24, 80, 2, 2, store, 0);
  EXPECT_EQ(store, (SaveStore{'#' | 0x4F00, 0x0720, 0x1FDA, 0x0720}));  // 0xDA is the corner
  SaveBlock(1, 1, 3, 3, store, 3);
  EXPECT_EQ(store[3], '#' | 0x4F00);
  SaveStore none(2, 9);
  SaveBlock(1, 1, 1, 2, none, -1);
  EXPECT_EQ(none, (SaveStore{9, 9}));
}

TEST(Safety, WindowsOutsideTheNumberRangeAreRefusedUntouched) {
  struct Case {
    int top, left, height, width;
  };
  for (const Case& c : {Case{INT_MAX, 1, 3, 3}, Case{1, INT_MIN, 3, 3}, Case{1, 1, 40000, 3},
                        Case{1, 1, 3, -40000}, Case{1, 1, -3, 5}}) {
    Harness harness;
    FillPattern();
    MakeWindow(2, 2, 4, 10, 0x1F, 1, 2, 0);
    const Screen before = TheScreen();
    try {
      MakeWindow(c.top, c.left, c.height, c.width, 0x2F, 2, 1, 1);
      FAIL() << "accepted " << c.top << "," << c.left << " " << c.height << "x" << c.width;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), 7);
    }
    EXPECT_EQ(OpenWindowCount(), 1);
    EXPECT_EQ(FirstCellDifference(before, TheScreen()), "");
    WindowCentre(INT_MAX, "x");
    WindowCentre(INT_MIN, "x");
    EXPECT_EQ(FirstCellDifference(before, TheScreen()), "");
  }
}

TEST(Safety, WindowsPartlyOffTheScreenComeAndGoCleanly) {
  struct Case {
    int top, left, height, width, shadow;
  };
  for (const Case& c : {Case{20, 70, 10, 20, 2}, Case{-3, -3, 8, 12, 1}, Case{1, 1, 25, 80, 2},
                        Case{24, 1, 5, 80, 1}, Case{10, 79, 3, 30, 2}, Case{5, 30, 4, 6, 0},
                        Case{5, 76, 4, 5, 0}}) {
    Harness harness;
    FillPattern();
    const Screen before = TheScreen();
    MakeWindow(c.top, c.left, c.height, c.width, 0x2F, 2, c.shadow, 1);
    for (int position = 1; position <= 6; ++position) WindowTitle("[ title ]", position);
    WindowCentre(1, "line");
    WindowCentre(2, std::string(100, '#'));
    RemoveWindow();
    EXPECT_EQ(FirstCellDifference(before, TheScreen()), "") << c.top << "," << c.left;
  }
}

TEST(Safety, AnyKeysInAFieldStayInsideItAndItsIndicator) {
  struct Case {
    int row, col, maxLen;
    std::string prompt;
    std::string answer;
  };
  const Case cases[] = {{5, 10, 20, "Name: ", "default"}, {3, 30, 40, std::string(23, 'p'), "x"},
                        {24, 70, 30, "P: ", ""},          {7, 1, 1, "", "Y"},
                        {200, -7, 12, "> ", "abc"},       {9, 75, 5, "P: ", "zz"}};
  for (int variant = 0; variant < 2; ++variant) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      const Case& c = cases[seed % std::size(cases)];
      Harness harness;
      SetEditorVariant(variant == 0 ? EditorVariant::Placardo : EditorVariant::Borduro);
      FillPattern();
      const Screen before = TheScreen();
      KeyMix mix(seed);
      for (int i = 0; i < 60; ++i) harness.keys({mix.next(false)});
      harness.keys({seed % 2 ? keys::Enter : keys::Esc});
      const std::string answer = EditField(c.row, c.col, c.maxLen, 15, 1, c.prompt, c.answer, 1, 0);
      EXPECT_LE(answer.size(), static_cast<std::size_t>(c.maxLen)) << seed;
      EXPECT_EQ(harness.keysLeft(), 0u) << seed;
      const int fieldRow = std::clamp(c.row, 1, kScreenRows);
      for (int row = 1; row <= kScreenRows; ++row) {
        if (row == fieldRow || row == kScreenRows) continue;
        EXPECT_EQ(TheScreen().rowText(row), before.rowText(row)) << "seed " << seed << " row " << row;
      }
      EXPECT_FALSE(TheScreen().cursorVisible());
    }
  }
}

TEST(Safety, AnyKeysInAMenuEndWithTheScreenAsItWas) {
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    Harness harness;
    FillPattern();
    const Screen before = TheScreen();
    MenuSpec menu;
    menu.top = 3;
    menu.left = 20;
    menu.width = 16;
    menu.items = {"One", "Two", "Three", "Four, and far too long for the menu"};
    menu.attr = 0x1F;
    menu.highlightAttr = 0x5F;
    menu.choice = static_cast<int>(seed % 9) - 2;  // also out of range
    KeyMix mix(seed);
    for (int i = 0; i < 50; ++i) harness.keys({mix.next(false)});
    harness.keys({seed % 2 ? keys::Enter : keys::Esc});
    const int choice = PullDownMenu(menu);
    if (seed % 2) {
      EXPECT_GE(choice, 1) << seed;
      EXPECT_LE(choice, 4) << seed;
    } else {
      EXPECT_EQ(choice, 0) << seed;
    }
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_EQ(FirstCellDifference(before, TheScreen()), "") << seed;
  }
}

TEST(Safety, AnyKeysInThePickerEndWithTheScreenAsItWas) {
  TempDir dir;
  for (int i = 0; i < 30; ++i) dir.write("file" + std::to_string(i) + ".txt", "x");
  struct Case {
    int top, left, height, width, chunkBytes, chunkLimit;
    const char* mask;
  };
  const Case cases[] = {{5, 5, 15, 18, 2000, 1, ""},   {1, 1, 25, 80, 0, 0, "*.TXT"},
                        {20, 70, 10, 20, 0, 0, ""},    {3, 3, 3, 3, 2000, 0, ""},
                        {3, 3, 2, 2, 0, 0, ""},        {3, 3, 0, 0, 0, 0, ""},
                        {-4, -4, 12, 40, 12, 0, ""},   {5, 5, 15, 18, 2000, 1, "nowhere/"}};
  for (std::uint32_t seed = 1; seed <= 32; ++seed) {
    const Case& c = cases[seed % std::size(cases)];
    Harness harness;
    FillPattern();
    const Screen before = TheScreen();
    RecordingBackend backend;
    KeyMix mix(seed);
    std::vector<KeyCode> keys;
    for (int i = 0; i < 60; ++i) keys.push_back(mix.next(false));
    keys.push_back(keys::Esc);
    PickerCall call;
    call.top = c.top;
    call.left = c.left;
    call.height = c.height;
    call.width = c.width;
    call.chunkBytes = c.chunkBytes;
    call.chunkLimit = c.chunkLimit;
    call.fileSpec = c.mask;
    call.options = seed % 3 == 0 ? 129 : 1;
    const PickerRun run = RunPicker(backend, call, keys);
    EXPECT_EQ(FirstCellDifference(before, TheScreen()), "") << "seed " << seed;
  }
}

TEST(Safety, APickerWindowTooLargeIsRefusedUntouched) {
  for (const auto& [height, width, top] : {std::tuple{30000, 30000, 1}, std::tuple{-1, 18, 1},
                                           std::tuple{15, 18, INT_MAX}}) {
    Harness harness;
    FillPattern();
    const Screen before = TheScreen();
    try {
      FilePicker({.top = top,
                  .left = 1,
                  .height = height,
                  .width = width,
                  .fileSpec = "",
                  .searchAttributes = 0,
                  .title = " Files ",
                  .chunkBytes = 2000,
                  .chunkLimit = 1,
                  .options = 1});
      FAIL() << height << "x" << width;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), 7);
    }
    EXPECT_EQ(FirstCellDifference(before, TheScreen()), "");
  }
}
