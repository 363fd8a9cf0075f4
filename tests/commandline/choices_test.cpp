// Styles and title frames as a command line names them.

#include <gtest/gtest.h>

#include <string>

#include "platform/process/command_line.h"
#include "shell/command_line_choices.h"

TEST(CommandLineChoices, EveryInternalStyleByNumberAndByName) {
  struct Case {
    int style;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {1, {"1", "block", "BLOCK", "Block-79", "block79"}},
      {2, {"2", "comp-paper", "CompPaper", "comp. paper", "COMP_PAPER"}},
      {3, {"3", "shadow"}},
      {4, {"4", "double"}},
      {5, {"5", "Single"}},
      {6, {"6", "thick"}},
      {7, {"7", "thick/thin", "ThickThin", "thick-thin-75"}},
      {8, {"8", "dual frame", "dual-frame", "DualFrame"}},
      {9, {"9", "herald"}},
      {10, {"10", "roman"}},
      {11, {"11", "catstyle", "Cat Style"}},
      {12, {"12", "triple"}},
      {13, {"13", "jagged"}},
      {14, {"14", "arrow", "ARROW-79"}},
  };
  for (const Case& c : cases) {
    for (const std::string& name : c.names) {
      const StyleChoice choice = ParseStyleChoice(name);
      EXPECT_EQ(choice.internal, c.style) << name;
      EXPECT_EQ(choice.styleFile, "") << name;
    }
  }
}

TEST(CommandLineChoices, StyleFilesAndMisfits) {
  for (const std::string file :
       {"GLOW.STY", "glow.sty", "../styles/Twin.Sty", "C:\\BBS\\GLOW.STY", "1.STY"}) {
    const StyleChoice choice = ParseStyleChoice(file);
    EXPECT_EQ(choice.internal, 0) << file;
    EXPECT_EQ(choice.styleFile, file);
  }
  // Any other name a slot of the style list could hold is looked up there.
  for (const std::string name : {"glow", "blocky", "MYSTAR", "a-b_c"}) {
    const StyleChoice choice = ParseStyleChoice(name);
    EXPECT_EQ(choice.internal, 0) << name;
    EXPECT_EQ(choice.styleFile, "") << name;
    EXPECT_EQ(choice.listedName, name);
  }
  for (const std::string misfit :
       {"0", "15", "-1", "", ".STY", "thick thin thick", "GLOW.STYX", "ninechars", "a/b", "GLOW.ST"}) {
    EXPECT_THROW(ParseStyleChoice(misfit), UsageError) << misfit;
  }
}

TEST(CommandLineChoices, EveryTitleFrame) {
  struct Case {
    int title;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {0, {"none", "NONE", "None Box"}},
      {1, {"1", "flare", "Flare Box"}},
      {2, {"2", "single"}},
      {3, {"3", "Double"}},
      {4, {"4", "thick"}},
      {5, {"5", "shade"}},
      {6, {"6", "arrowhead", "ArrowHead"}},
  };
  for (const Case& c : cases) {
    for (const std::string& name : c.names) EXPECT_EQ(ParseTitleChoice(name), c.title) << name;
  }
  for (const std::string misfit : {"0", "7", "", "box", "arrow", "shadow"}) {
    EXPECT_THROW(ParseTitleChoice(misfit), UsageError) << misfit;
  }
}
