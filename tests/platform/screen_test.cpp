#include <gtest/gtest.h>

#include "platform/terminal/runtime.h"
#include "support/harness.h"

TEST(Screen, PrintWrapsToNextRowAndNeverScrolls) {
  Harness harness;
  Screen& screen = TheScreen();
  screen.setPrintColour(14, 1);
  screen.locate(1, 79);
  screen.print("abc");
  EXPECT_EQ(harness.text(1, 79, 2), "ab");
  EXPECT_EQ(harness.text(2, 1, 1), "c");
  EXPECT_EQ(harness.attr(2, 1), AttributeFor(14, 1));
  screen.locate(25, 79);
  screen.print("xyz");
  EXPECT_EQ(harness.text(25, 79, 2), "xz");
  EXPECT_EQ(harness.row(1).substr(0, 1), " ");
}

TEST(Screen, ControlBytesPrintAsGlyphs) {
  Harness harness;
  TheScreen().locate(3, 1);
  TheScreen().print(std::string("\x1b\r\n\x7f", 4));
  EXPECT_EQ(harness.text(3, 1, 4), "←♪◙⌂");
}
