#include <gtest/gtest.h>

#include "platform/terminal/runtime.h"
#include "support/harness.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

TEST(Keyboard, MenuReductionKeepsTheScanCode) {
  EXPECT_EQ(ReduceKey(keys::Up), "H");
  EXPECT_EQ(ReduceKey(keys::Down), "P");
  EXPECT_EQ(ReduceKey(keys::Left), "K");
  EXPECT_EQ(ReduceKey(keys::Right), "M");
  EXPECT_EQ(ReduceKey("x"), "x");
  EXPECT_EQ(ReduceKey(""), "");
}

TEST(Keyboard, PollAndPeek) {
  Harness harness;
  EXPECT_EQ(PollKey(), "");
  EXPECT_FALSE(KeyWaiting());
  harness.keys({"a", keys::Up});
  EXPECT_TRUE(KeyWaiting());
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(PollKey(), "a");
  EXPECT_EQ(PollKey(), keys::Up);
  EXPECT_EQ(PollKey(), "");
}

TEST(Keyboard, WaitKeyPresentsBeforeBlocking) {
  Harness harness;
  harness.keys({"z"});
  EXPECT_EQ(WaitKey(), "z");
  EXPECT_GE(harness.backend().presents(), 1);
  EXPECT_THROW(WaitKey(), ScriptExhausted);
}

TEST(Keyboard, WaitForEscSwallowsEverythingElse) {
  Harness harness;
  harness.keys({keys::Enter, "q", keys::Up, keys::PgDn, keys::Esc, "after"});
  WaitForEsc();
  EXPECT_EQ(harness.keysLeft(), 1u);
  EXPECT_EQ(PollKey(), "after");
}

TEST(Keyboard, WaitSecondsSleepsAndKeepsKeys) {
  Harness harness;
  harness.keys({"k"});
  WaitSeconds(3);
  EXPECT_EQ(harness.clock().sleptMilliseconds(), 3000);
  EXPECT_EQ(PollKey(), "k");
}

TEST(Keyboard, FlushDropsTypedAheadKeys) {
  Harness harness;
  harness.keys({"a", "b", "c"});
  EXPECT_TRUE(KeyWaiting());
  FlushKeys();
  EXPECT_EQ(PollKey(), "");
}

TEST(HotKeys, HandlerRunsOnTopAndTheInterruptedWaitGoesOn) {
  Harness harness;
  Screen& screen = TheScreen();
  screen.locate(7, 9);
  screen.setPrintColour(14, 1);
  screen.setCursorVisible(true);
  screen.setCursorShape(CursorShape::TallBlock);
  const Screen before = screen;
  int runs = 0;
  BindHotKey(keys::F1, [&] {
    ++runs;
    MakeWindow(3, 3, 10, 40, 0x4F, 2, 2, 1);
    TheScreen().setPrintColour(0, 7);
    TheScreen().locate(20, 20);
    TheScreen().setCursorVisible(false);
    TheScreen().setCursorShape(CursorShape::ThinBar);
    TheScreen().print("scribble");  // outside the window: must not survive
    WaitForEsc();
    RemoveWindow();
  });
  // F1 inside its own handler is ignored, neither re-entered nor delivered.
  harness.keys({keys::F1, "x", keys::F1, keys::Esc, "y"});
  EXPECT_EQ(WaitKey(), "y");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(screen.cells(), before.cells());
  EXPECT_EQ(screen.cursorRow(), 7);
  EXPECT_EQ(screen.cursorColumn(), 9);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.cursorShape(), CursorShape::TallBlock);
  EXPECT_EQ(screen.printForeground(), 14);
  EXPECT_EQ(screen.printBackground(), 1);
}

TEST(HotKeys, PollAndPeekRunHandlersToo) {
  Harness harness;
  int runs = 0;
  BindHotKey(keys::F2, [&] { ++runs; });
  harness.keys({keys::F2, keys::F2, "a", keys::F2});
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(PollKey(), "a");
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(runs, 3);
}

TEST(HotKeys, OffDeliversFunctionKeysAsKeys) {
  Harness harness;
  int runs = 0;
  BindHotKey(keys::F1, [&] { ++runs; });
  FunctionKeysOff();
  harness.keys({keys::F1});
  EXPECT_EQ(WaitKey(), keys::F1);
  EXPECT_EQ(runs, 0);
}
