#include "generator/display_operations.h"

#include <gtest/gtest.h>

#include "generator/internal_styles.h"
#include "generator_fixture.h"
#include "platform/failure.h"

namespace {

using DisplayOperations = GeneratorTest;

TEST_F(DisplayOperations, StepByStepOrAbandoned) {
  dir.write("BULL.TXT", "only\r\n");
  for (const char* name : {"OUT.MON", "OUT.ANS", "OUT.TXT"}) dir.write(name, "old\r\n");
  TheGenerationState().titleNone = true;

  OpenNewDisplay();
  CurrentDisplay().Text("rows ", "in ", "parts");
  ASSERT_EQ(ReadTextLine(), std::optional<std::string>("only"));
  EXPECT_EQ(ReadTextLine(), std::nullopt);
  AbandonDisplay();  // what the error trap does
  EXPECT_EQ(text(), "old\r\n");
  EXPECT_EQ(ansi(), "old\r\n");
  EXPECT_THROW(CurrentDisplay(), Failure);

  OpenAddedDisplay();
  WriteFooterRows();
  CloseDisplay();
  EXPECT_EQ(text(), "old\r\n" + std::string(79, '=') + "\r\n");
  EXPECT_EQ(mono(), "old\r\nFOOTER\r\n");
  EXPECT_EQ(ansi(), "old\r\n<O>FOOTER\x1b[0;37;40m\r\n");
}

}  // namespace
