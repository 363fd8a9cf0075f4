#include "toolkit/screen_image.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/runtime.h"
#include "support/harness.h"
#include "toolkit/file_picker.h"

namespace {

std::string Row(const ScreenImage& image, int width, int row) {
  return image.characters.substr(static_cast<std::size_t>(row * width), static_cast<std::size_t>(width));
}

int AttrAt(const ScreenImage& image, int width, int row, int col) {
  return static_cast<unsigned char>(image.attributes[static_cast<std::size_t>(row * width + col - 1)]);
}

}  // namespace

TEST(ScreenImage, FrameImageCentresTheTitleInASingleLineFrame) {
  struct Case {
    bool colours;
    int frame;
    int title;
  };
  for (const Case& look : {Case{true, 113, 127}, Case{false, 112, 112}}) {
    Harness harness;
    harness.backend().setColours(look.colours);
    VideoInit();
    PickerColours();
    ScreenImage image;
    FrameImage(" Files ", 4, 18, image);
    ASSERT_EQ(image.characters.size(), 72u);
    ASSERT_EQ(image.attributes.size(), 72u);
    // (18 - 7) \ 2 - 1 = 4 rules before the title, 18 - 7 - 4 - 2 = 5 after.
    EXPECT_EQ(Row(image, 18, 0), "\xDA\xC4\xC4\xC4\xC4 Files \xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(Row(image, 18, 1), "\xB3" + std::string(16, ' ') + "\xB3");
    EXPECT_EQ(Row(image, 18, 3), "\xC0" + std::string(16, '\xC4') + "\xD9");
    for (int col = 1; col <= 18; ++col) {
      const bool inTitle = col >= 6 && col <= 12;
      EXPECT_EQ(AttrAt(image, 18, 0, col), inTitle ? look.title : look.frame) << col;
      EXPECT_EQ(AttrAt(image, 18, 2, col), look.frame) << col;
    }
    EXPECT_EQ(MonochromeDisplay(), !look.colours);
  }
}

TEST(ScreenImage, FrameImageKeepsALongerImageAndRedrawsItsCells) {
  Harness harness;
  VideoInit();
  PickerColours();
  ScreenImage image{std::string(30, 'x'), std::string(30, '\x07')};
  FrameImage("", 3, 5, image);
  EXPECT_EQ(image.characters, "\xDA\xC4\xC4\xC4\xBF\xB3   \xB3\xC0\xC4\xC4\xC4\xD9" + std::string(15, 'x'));
}

TEST(ScreenImage, GrabThenShowPutsTheRectangleBack) {
  Harness harness;
  for (int index = 0; index < kScreenCells; ++index)
    *TheScreen().cellAtIndex(index) =
        ScreenCell{static_cast<std::uint8_t>('a' + index % 26), static_cast<std::uint8_t>(index % 250)};
  const Screen before = TheScreen();
  ScreenImage saved;
  GrabImage(24, 78, 3, 4, saved);
  // Cells off the grid stay character 0.
  ASSERT_EQ(saved.characters.size(), 12u);
  EXPECT_EQ(saved.characters[0], static_cast<char>(before.cellAt(24, 78)->character));
  EXPECT_EQ(saved.attributes[6], static_cast<char>(before.cellAt(25, 80)->attribute));
  EXPECT_EQ(saved.characters[3], '\0');
  EXPECT_EQ(saved.characters[8], '\0');

  ScreenImage blank{std::string(12, ' '), std::string(12, '\x1f')};
  ShowImage(24, 78, 3, 4, blank);
  EXPECT_EQ(harness.attr(25, 80), 0x1f);
  EXPECT_EQ(harness.character(24, 79), ' ');
  ShowImage(24, 78, 3, 4, saved);
  EXPECT_EQ(TheScreen().cells(), before.cells());
}
