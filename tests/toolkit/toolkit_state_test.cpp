#include "toolkit/toolkit_state.h"

#include <gtest/gtest.h>

#include "platform/process/failure.h"
#include "platform/terminal/runtime.h"
#include "support/harness.h"
#include "toolkit/file_picker.h"
#include "toolkit/file_picker_palette.h"
#include "toolkit/keyboard.h"
#include "toolkit/line_editor.h"
#include "toolkit/menus.h"
#include "toolkit/screen_image.h"
#include "toolkit/windows.h"

TEST(ResetToolkit, PutsEveryPieceBackToTheStartOfARun) {
  Harness harness;
  ConfigureWindowStack(1, 100);
  MakeWindow(2, 2, 3, 3, 31, 1, 0, 0);
  InsertMode = true;
  NormalColours = TextColours{2, 3};
  int runs = 0;
  BindHotKey(keys::F1, [&] { ++runs; });
  harness.keys({"a"});
  EXPECT_TRUE(KeyWaiting());
  ProgramMenu().title = "old";
  SetEditorVariant(EditorVariant::Borduro);
  // A monochrome display and the picker's colours for it.
  harness.backend().setColours(false);
  VideoInit();
  PickerColours();
  ASSERT_TRUE(MonochromeDisplay());
  ASSERT_EQ(CurrentPickerPalette().highlight, 15);
  harness.backend().setColours(true);

  ResetToolkit();
  EXPECT_FALSE(MonochromeDisplay());
  EXPECT_EQ(CurrentPickerPalette().highlight, 94) << "the colour display's palette";
  EXPECT_EQ(CurrentPickerPalette().frame, 113);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_FALSE(InsertMode);
  EXPECT_EQ(NormalColours.foreground, 14);
  EXPECT_EQ(NormalColours.background, 1);
  EXPECT_EQ(PollKey(), "");
  EXPECT_TRUE(ProgramMenu().title.empty());
  // Placardo's capacities: fifteen small windows fit, the sixteenth does not.
  for (int i = 0; i < 15; ++i) MakeWindow(2, 2, 3, 3, 31, 1, 0, 0);
  EXPECT_THROW(MakeWindow(2, 2, 3, 3, 31, 1, 0, 0), Failure);
  EmptyWindowStack();
  harness.keys({keys::F1, keys::Enter});
  EXPECT_EQ(WaitKey(), keys::F1);
  EXPECT_EQ(runs, 0);
  // Placardo's editor fills its fields with the shaded block.
  EXPECT_EQ(EditField(3, 1, 2, 15, 1, "", "", 0, 0), "");
  EXPECT_EQ(harness.soundNames().size(), 0u);
}
