#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "platform/process/failure.h"
#include "platform/terminal/runtime.h"
#include "support/harness.h"
#include "toolkit/cells.h"
#include "toolkit/windows.h"

namespace {

void FillPattern() {
  for (int index = 0; index < kScreenCells; ++index)
    *TheScreen().cellAtIndex(index) =
        ScreenCell{static_cast<std::uint8_t>('a' + index % 26), static_cast<std::uint8_t>(index % 127 + 1)};
}

}  // namespace

TEST(Windows, RemovedWindowLeavesEveryCellAsBefore) {
  for (int shadowSide : {0, 1, 2}) {
    Harness harness;
    FillPattern();
    const Screen before = TheScreen();
    MakeWindow(5, 5, 3, 70, 31, 2, shadowSide, 1);
    EXPECT_EQ(OpenWindowCount(), 1);
    RemoveWindow();
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_EQ(TheScreen().cells(), before.cells()) << "shadow side " << shadowSide;
  }
}

TEST(Windows, ShadowRightCoversTheSavedRectangle) {
  Harness harness;
  FillPattern();
  const Screen before = TheScreen();
  MakeWindow(5, 5, 3, 70, 31, 2, 2, 0);
  // Rows 5-8, columns 5-76 are what the window and its shadow cover.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const bool covered = row >= 5 && row <= 8 && col >= 5 && col <= 76;
      const bool blank = row == 8 && (col < 7);
      if (!covered || blank) {
        EXPECT_EQ(*TheScreen().cellAt(row, col), *before.cellAt(row, col)) << row << "," << col;
      }
    }
  EXPECT_EQ(harness.text(5, 5, 2), "╔═");
  EXPECT_EQ(harness.text(7, 74, 1), "╝");
  // Right shadow: two columns beside rows 6-7, the row below from column 7.
  for (int row : {6, 7})
    for (int col : {75, 76}) {
      EXPECT_EQ(harness.character(row, col), ' ');
      EXPECT_EQ(harness.attr(row, col), 0);
    }
  EXPECT_EQ(harness.attr(5, 75), before.cellAt(5, 75)->attribute);
  EXPECT_EQ(harness.attr(8, 7), 0);
  EXPECT_EQ(harness.attr(8, 76), 0);
}

TEST(Windows, ShadowLeftGeometry) {
  Harness harness;
  FillPattern();
  const Screen before = TheScreen();
  const int top = 4, left = 10, height = 5, width = 20;
  MakeWindow(top, left, height, width, 31, 1, 1, 1);
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 9; ++col) {
      const bool side = (col == 8 || col == 9) && row >= top + 1 && row <= top + height - 1;
      if (side) {
        EXPECT_EQ(harness.attr(row, col), 0) << row << "," << col;
        EXPECT_EQ(harness.character(row, col), ' ');
      } else if (row != top + height) {
        EXPECT_EQ(*TheScreen().cellAt(row, col), *before.cellAt(row, col)) << row << "," << col;
      }
    }
  for (int col = 1; col <= 80; ++col) {
    const ScreenCell& cell = *TheScreen().cellAt(top + height, col);
    if (col >= 8 && col <= width + 7) {
      EXPECT_EQ(cell, (ScreenCell{32, 0})) << col;
    } else {
      EXPECT_EQ(cell, *before.cellAt(top + height, col)) << col;
    }
  }
  EXPECT_EQ(*TheScreen().cellAt(top, 8), *before.cellAt(top, 8));
  EXPECT_EQ(harness.text(top, left, 1), "┌");
}

TEST(Windows, ExplodeEndsWithTheFullFrameAndPresentsEachStep) {
  Harness harness;
  MakeWindow(1, 1, 23, 80, 0x1F, 2, 0, 1);
  const Screen exploded = TheScreen();
  EXPECT_GT(harness.backend().frames(), 5);
  // The same window drawn at once gives the same cells: every growing box
  // lies inside the final one.
  EmptyWindowStack();
  TheScreen() = Screen();
  const int framesBefore = harness.backend().frames();
  MakeWindow(1, 1, 23, 80, 0x1F, 2, 0, 0);
  EXPECT_EQ(harness.backend().frames(), framesBefore);
  EXPECT_EQ(exploded.cells(), TheScreen().cells());
  EXPECT_EQ(harness.text(1, 1, 3), "╔══");
  EXPECT_EQ(harness.text(23, 78, 3), "══╝");
  EXPECT_EQ(harness.text(12, 1, 2), "║ ");
  EXPECT_EQ(harness.attr(24, 1), 7);
}

TEST(Windows, EmptyStackPrintsThroughTheConsole) {
  Harness harness;
  TheScreen().setPrintColour(14, 1);
  TheScreen().locate(3, 5);
  RemoveWindow();
  EXPECT_EQ(harness.text(3, 5, 19), "NO WINDOW TO REMOVE");
  EXPECT_EQ(harness.attr(3, 5), ColourAttr(14, 1));
  EXPECT_EQ(TheScreen().cursorRow(), 4);
  EXPECT_EQ(TheScreen().cursorColumn(), 1);
}

TEST(Windows, TitlesAndCentredLines) {
  struct Case {
    int position;
    int row;
    int col;
  };
  // Window at top 3, left 10, 8 x 21: border rows 3 and 10, columns 10-30.
  for (const Case& c : {Case{1, 3, 12}, Case{2, 3, 17}, Case{3, 3, 23}, Case{4, 10, 12},
                        Case{5, 10, 17}, Case{6, 10, 23}}) {
    Harness harness;
    MakeWindow(3, 10, 8, 21, 0x2F, 1, 0, 0);
    WindowTitle("[ Ab ]", c.position);
    EXPECT_EQ(harness.text(c.row, c.col, 6), "[ Ab ]") << "position " << c.position;
    EXPECT_EQ(harness.attr(c.row, c.col), 0x2F);
  }
  Harness harness;
  MakeWindow(3, 10, 8, 20, 0x2F, 1, 0, 0);
  const Screen before = TheScreen();
  WindowTitle("[ Ab ]", 7);
  WindowTitle("[ Ab ]", 0);
  EXPECT_EQ(TheScreen().cells(), before.cells());
  // Centred body lines use left + width: one column further right for an even width.
  WindowCentre(1, "ab");
  WindowTitle("ab", 2);
  EXPECT_EQ(harness.text(4, 19, 2), "ab");
  EXPECT_EQ(harness.text(3, 18, 2), "ab");
}

TEST(Windows, OverflowFailsWithNothingDrawnOrPushed) {
  Harness harness;
  ConfigureWindowStack(2, 12000);
  MakeWindow(2, 2, 5, 10, 31, 1, 2, 0);
  MakeWindow(3, 3, 5, 10, 31, 1, 2, 0);
  const Screen before = TheScreen();
  try {
    MakeWindow(4, 4, 5, 10, 31, 1, 2, 1);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 7);
  }
  EXPECT_EQ(OpenWindowCount(), 2);
  EXPECT_EQ(TheScreen().cells(), before.cells());
}

TEST(Windows, StoreReservationIsTwiceTheSavedCellsPlusOne) {
  Harness harness;
  // A full-screen window without shadow saves 2000 cells and reserves 4001.
  ConfigureWindowStack(15, 8002);
  MakeWindow(1, 1, 25, 80, 31, 2, 0, 0);
  MakeWindow(1, 1, 25, 80, 31, 2, 0, 0);
  const Screen before = TheScreen();
  EXPECT_THROW(MakeWindow(2, 2, 3, 3, 31, 1, 0, 0), Failure);
  EXPECT_EQ(TheScreen().cells(), before.cells());
  RemoveWindow();
  MakeWindow(2, 2, 3, 3, 31, 1, 0, 0);  // the freed reservation is reused
  EXPECT_EQ(OpenWindowCount(), 2);
  ConfigureWindowStack(15, 8001);
  MakeWindow(1, 1, 25, 80, 31, 2, 0, 0);
  EXPECT_THROW(MakeWindow(1, 1, 25, 80, 31, 2, 0, 0), Failure);
}

TEST(Windows, NestedWindowsRestoreInReverseOrder) {
  Harness harness;
  FillPattern();
  const Screen start = TheScreen();
  MakeWindow(2, 3, 10, 30, 0x1F, 2, 2, 1);
  const Screen first = TheScreen();
  MakeWindow(5, 8, 6, 40, 0x4F, 3, 1, 1);
  RemoveWindow();
  EXPECT_EQ(TheScreen().cells(), first.cells());
  RemoveWindow();
  EXPECT_EQ(TheScreen().cells(), start.cells());
  MakeWindow(5, 8, 6, 40, 0x4F, 3, 1, 1);
  EmptyWindowStack();
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(TopWindow(), nullptr);
}

namespace {

struct Thrown {};

// Two windows, the second over the first, and something written in the
// second, as a screen would leave them.
void OpenTwoAndThrow(Screen& atThrow) {
  const ScopedWindow outer(2, 3, 10, 30, 0x1F, 2, 2, 1);
  const ScopedWindow inner(5, 8, 6, 40, 0x4F, 3, 1, 1);
  WindowCentre(2, "half way");
  atThrow = TheScreen();
  throw Thrown{};
}

ScopedWindow OpenedForTheFlow() {
  ScopedWindow window(5, 5, 3, 70, 0x4F, 1, 2, 1);
  WindowCentre(1, "working");
  return window;
}

}  // namespace

TEST(ScopedWindows, NestedWindowsRemoveThemselvesAsRemoveWindowWould) {
  Harness harness;
  FillPattern();
  const Screen start = TheScreen();
  Screen first;
  {
    const ScopedWindow outer(2, 3, 10, 30, 0x1F, 2, 2, 1);
    first = TheScreen();
    {
      const ScopedWindow inner(WindowPlace{5, 8, 6, 40}, 0x4F, 3, 1, 1);
      EXPECT_EQ(OpenWindowCount(), 2);
      EXPECT_EQ(TopWindow()->left, 8);
    }
    EXPECT_EQ(TheScreen().cells(), first.cells());
    EXPECT_EQ(OpenWindowCount(), 1);
  }
  EXPECT_EQ(TheScreen().cells(), start.cells());
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST(ScopedWindows, AnExceptionLeavesTheCellsAsTheyWereAndTheStackEmpty) {
  Harness harness;
  FillPattern();
  const ScopedWindow below(1, 1, 25, 80, 0x1F, 1, 0, 0);
  const Screen underneath = TheScreen();
  Screen atThrow;
  EXPECT_THROW(OpenTwoAndThrow(atThrow), Thrown);
  EXPECT_EQ(TheScreen().cells(), atThrow.cells()) << "nothing is restored while the failure unwinds";
  EXPECT_EQ(OpenWindowCount(), 1) << "only the window outside the failed steps";
  EXPECT_EQ(TopWindow()->height, 25);

  // The store is as free as the stack: the same windows open and close again.
  TheScreen() = underneath;
  {
    const ScopedWindow outer(2, 3, 10, 30, 0x1F, 2, 2, 1);
    const ScopedWindow inner(5, 8, 6, 40, 0x4F, 3, 1, 1);
  }
  EXPECT_EQ(TheScreen().cells(), underneath.cells());
}

TEST(ScopedWindows, AFailureCaughtInsideLeavesTheOuterWindowToCloseNormally) {
  Harness harness;
  FillPattern();
  const Screen start = TheScreen();
  {
    const ScopedWindow outer(2, 3, 10, 30, 0x1F, 2, 0, 0);
    try {
      const ScopedWindow inner(4, 5, 4, 20, 0x4F, 1, 0, 0);
      throw Thrown{};
    } catch (const Thrown&) {
    }
    // The inner window has left the stack; its cells stay inside the outer
    // window until that one closes.
    EXPECT_EQ(OpenWindowCount(), 1);
    EXPECT_EQ(harness.text(4, 5, 1), "┌");
  }
  EXPECT_EQ(TheScreen().cells(), start.cells());
}

TEST(ScopedWindows, ClosingAWindowClosesTheOnesStillOpenAboveItFirst) {
  Harness harness;
  FillPattern();
  const Screen start = TheScreen();
  ScopedWindow lower(2, 3, 10, 30, 0x1F, 2, 2, 1);
  const ScopedWindow upper(5, 8, 6, 40, 0x4F, 3, 1, 1);
  lower.close();
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_FALSE(lower.isOpen());
  EXPECT_FALSE(upper.isOpen());
  EXPECT_EQ(TheScreen().cells(), start.cells());
  lower.close();  // twice is once
  EXPECT_EQ(TheScreen().cells(), start.cells());
}

TEST(ScopedWindows, AWindowAlreadyGoneLeavesALaterOneAtItsLevelAlone) {
  for (bool restored : {true, false}) {
    Harness harness;
    FillPattern();
    {
      const ScopedWindow gone(2, 3, 10, 30, 0x1F, 2, 2, 1);
      if (restored) {
        RemoveEveryWindow();
      } else {
        EmptyWindowStack();
      }
      MakeWindow(4, 4, 5, 10, 0x2E, 1, 0, 0);
      EXPECT_FALSE(gone.isOpen());
    }
    EXPECT_EQ(OpenWindowCount(), 1) << restored;
    EXPECT_EQ(TopWindow()->attr, 0x2E) << restored;
  }
}

TEST(ScopedWindows, AFlowHoldsAWindowAcrossItsSteps) {
  Harness harness;
  FillPattern();
  const Screen start = TheScreen();
  std::optional<ScopedWindow> held;
  held.emplace(OpenedForTheFlow());
  EXPECT_TRUE(held->isOpen());
  EXPECT_NE(harness.row(6).find("working"), std::string::npos);
  ScopedWindow passedOn = std::move(*held);
  held.reset();  // the moved-from owner lets go of nothing
  EXPECT_EQ(OpenWindowCount(), 1);
  EXPECT_TRUE(passedOn.isOpen());
  passedOn.close();
  EXPECT_EQ(TheScreen().cells(), start.cells());
}

TEST(ScopedWindows, ARefusedWindowLeavesNothingToClose) {
  Harness harness;
  ConfigureWindowStack(1, 12000);
  const ScopedWindow first(2, 2, 5, 10, 31, 1, 2, 0);
  const Screen before = TheScreen();
  EXPECT_THROW(ScopedWindow(3, 3, 5, 10, 31, 1, 2, 0), Failure);
  EXPECT_EQ(OpenWindowCount(), 1);
  EXPECT_TRUE(first.isOpen());
  EXPECT_EQ(TheScreen().cells(), before.cells());
}

TEST(ScopedWindows, RemoveEveryWindowRestoresTheScreenUnderTheBottomOne) {
  Harness harness;
  FillPattern();
  const Screen start = TheScreen();
  MakeWindow(2, 3, 10, 30, 0x1F, 2, 2, 1);
  MakeWindow(5, 8, 6, 40, 0x4F, 3, 1, 1);
  MakeWindow(1, 1, 25, 80, 0x2E, 1, 0, 0);
  RemoveEveryWindow();
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(TheScreen().cells(), start.cells());
}
