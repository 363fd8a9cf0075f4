#include "shell/configure_screens.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keys/keycode.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "shell_fixture.h"
#include "support/screen_file.h"
#include "toolkit/cells.h"
#include "toolkit/windows.h"

namespace {

using ConfigureScreens = ShellTest;

// Erases a field's default and types a new answer.
void Replace(Harness& harness, const std::string& text) {
  harness.keys({keys::CtrlEnd});
  harness.type(text);
  harness.keys({keys::Enter});
}

// PLACARDO.CFG with lines 1-2 as given and the default paths.
std::string BbsFileWith(const std::string& name, const std::string& sysop, const std::string& ansi) {
  return name + "\r\n" + sysop + "\r\n" + ansi + "\r\n\\WC30\\BULL\\BULL#.MON\r\n\\WC30\\BULL\\BULL#.TXT\r\n";
}

TEST_F(ConfigureScreens, BbsFormWritesWhatWasTyped) {
  Replace(harness, "Night Owl");
  Replace(harness, "Bob Smith");
  Replace(harness, "out\\bull.ans");
  keys({keys::Enter, keys::Enter, keys::Enter});  // two paths kept, "Y" accepted
  bbsInformationForm();
  EXPECT_EQ(dir.read("PLACARDO.CFG"), BbsFileWith("Night Owl", "Bob Smith", "OUT\\BULL.ANS"));
  EXPECT_EQ(TheSettings().ansiFile, "OUT\\BULL.ANS");
  EXPECT_EQ(OpenWindowCount(), 0);
}

// The forms as they stand with their fields filled, before the last answer:
// their titles, prompts, fields, colours and shadows.
TEST_F(ConfigureScreens, FormsShowTheirTitlesAndPrompts) {
  struct Form {
    void (*screen)();
    int enters;  // fields left before the screen is looked at
    const char* file;
    int rows;  // of the window, its shadow and the row below, from row 5
  };
  const Form forms[] = {
      {bbsInformationForm, 4, "placardo_bbs_information_form", 10},
      {editorForm, 0, "placardo_editor_form", 4},
  };
  for (const Form& form : forms) {
    Harness h;
    for (int i = 0; i < form.enters; ++i) h.keys({keys::Enter});
    EXPECT_THROW(form.screen(), ScriptExhausted);
    EXPECT_TRUE(ScreenMatchesFile(form.file, {.top = 5, .left = 5, .rows = form.rows, .columns = 72}));
    EXPECT_EQ(h.windowsWhenKeysRanOut(), 1);
  }
}

TEST_F(ConfigureScreens, BbsFormShowsTheValuesForAcceptance) {
  Replace(harness, "Night Owl");
  keys({keys::Enter, keys::Enter, keys::Enter, keys::Enter});
  EXPECT_THROW(bbsInformationForm(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_bbs_form_for_acceptance",
                                {.top = 5, .left = 5, .rows = 12, .columns = 72}));
}

TEST_F(ConfigureScreens, BbsFormDeclinedStartsAgainFromTheFile) {
  const std::string before = dir.read("PLACARDO.CFG");
  const std::string savedName = TheSettings().bbsName;
  Replace(harness, "Typed And Dropped");
  keys({keys::Enter, keys::Enter, keys::Enter, keys::Enter});
  type("n");
  keys({keys::Enter});
  EXPECT_THROW(bbsInformationForm(), ScriptExhausted);
  // The first window is back, showing the name from the file.
  EXPECT_TRUE(ScreenMatchesFile("placardo_bbs_form_begun_again"));
  EXPECT_EQ(TheSettings().bbsName, savedName);
  EXPECT_EQ(harness.bytes(6, 16, static_cast<int>(savedName.size())), savedName);
  EXPECT_EQ(dir.read("PLACARDO.CFG"), before);
}

TEST_F(ConfigureScreens, BbsFormEscStoresAnEmptyName) {
  keys({keys::Esc, keys::Enter, keys::Enter, keys::Enter, keys::Enter, keys::Enter});
  bbsInformationForm();
  const std::string file = dir.read("PLACARDO.CFG");
  EXPECT_EQ(file.substr(0, 2), "\r\n");
  EXPECT_EQ(TheSettings().bbsName, "");
}

TEST_F(ConfigureScreens, EditorFormSavesWithoutAQuestion) {
  Replace(harness, "joe -nobackups");
  editorForm();
  EXPECT_EQ(dir.read("PLEDITOR.CFG"), "joe -nobackups\r\n");
  EXPECT_EQ(TheSettings().editorCommand, "joe -nobackups");

  keys({keys::Esc});
  editorForm();
  EXPECT_EQ(dir.read("PLEDITOR.CFG"), "\r\n");
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(ConfigureScreens, EditorFormReadsTheFileWithTheFieldReader) {
  dir.write("PLEDITOR.CFG", "edit /a,/b\r\n");
  keys({keys::Enter});
  editorForm();
  EXPECT_EQ(dir.read("PLEDITOR.CFG"), "edit /a\r\n");
}

TEST_F(ConfigureScreens, StyleListShowsTwentyLabelledSlots) {
  EXPECT_THROW(externalStyleList(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_style_list"));
  EXPECT_EQ(harness.attr(2, 30), AttributeFor(15, 1));
  EXPECT_EQ(harness.attr(21, 2), AttributeFor(14, 1));
}

TEST_F(ConfigureScreens, StyleListWritesTwentyQuotedNames) {
  Replace(harness, "double");
  keys({keys::Esc});                // slot 2 emptied: "<NULL>"
  Replace(harness, "abcdefghijk");  // only eight characters fit
  for (int slot = 4; slot <= 20; ++slot) keys({keys::Enter});
  keys({keys::Enter});  // "Save 'em?" Y
  externalStyleList();
  std::string expected = "\"DOUBLE\"\r\n\"<NULL>\"\r\n\"ABCDEFGH\"\r\n";
  for (int slot = 4; slot <= 20; ++slot) expected += "\"<NULL>\"\r\n";
  EXPECT_EQ(dir.read("PLSTYLE.CFG"), expected) << FirstDifference(expected, dir.read("PLSTYLE.CFG"));
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(ConfigureScreens, StyleListNotSavedUnlessY) {
  Replace(harness, "double");
  for (int slot = 2; slot <= 20; ++slot) keys({keys::Enter});
  type("N");
  keys({keys::Enter});
  externalStyleList();
  EXPECT_EQ(dir.read("PLSTYLE.CFG"), DefaultStyleList());
  EXPECT_EQ(TheSettings().styleFiles[0], "DOUBLE");
}

TEST_F(ConfigureScreens, MenusLeadToTheirScreens) {
  // Configure Placardo, then Select Editor.
  keys({keys::Enter, keys::Down, keys::Enter});
  EXPECT_THROW(configureMenu(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_editor_form_over_configure_menu"));

  Harness h;
  h.keys({keys::Enter});
  EXPECT_THROW(configureMenu(), ScriptExhausted);
  EXPECT_TRUE(ScreenMatchesFile("placardo_configure_menu"));
  EXPECT_EQ(h.attr(4, 2), AttributeFor(15, 5));
  EXPECT_EQ(h.attr(5, 2), AttributeFor(14, 1));
}

TEST_F(ConfigureScreens, EscInEitherMenuChangesNothing) {
  keys({keys::Esc});
  configureMenu();
  keys({keys::Enter, keys::Esc});
  configureMenu();
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(harness.keysLeft(), 0u);
}

}  // namespace
