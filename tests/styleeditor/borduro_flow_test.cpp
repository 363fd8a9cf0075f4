#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "borduro_script.h"
#include "platform/terminal/runtime.h"
#include "styleeditor/borduro_app.h"
#include "styleeditor/style_draft.h"
#include "styleeditor_samples.h"
#include "support/harness.h"
#include "support/headless_backend.h"
#include "support/screen_file.h"
#include "toolkit/cells.h"
#include "toolkit/windows.h"

namespace {

std::size_t filesIn(const TempDir& dir) {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()));
}

// Runs the editor until its key script is used up, leaving the screen as it
// was at that wait.
void runUntilKeysRunOut() { EXPECT_THROW(runBorduro(), ScriptExhausted); }

const std::string kFarewell = "Thanks for using this VixoStyle Border Works Product! ";

}  // namespace

TEST(BorduroFlow, DoubleDesignedByKeysIsTheWorkedExampleAndExitRestoresTheStart) {
  Harness harness;
  TempDir dir;
  TheScreen().locate(5, 7);
  BorduroScript script(harness);
  script.title();
  designDouble(script);
  script.exit();
  EXPECT_EQ(runBorduro(), 0);

  std::string written = dir.read("DOUBLE.STY");
  EXPECT_EQ(written, DoubleStyleFile()) << FirstDifference(DoubleStyleFile(), written);
  EXPECT_EQ(filesIn(dir), 1u);

  // The farewell opens from the middle of the row the program started on,
  // in 14 on 1; everything else is the screen the program started on, and
  // the cursor waits at the start of the next row for the shell's prompt.
  EXPECT_EQ(harness.text(5, 13, 54), kFarewell);
  for (int col = 13; col <= 66; ++col) EXPECT_EQ(harness.attr(5, col), ColourAttr(14, 1)) << col;
  EXPECT_EQ(harness.text(5, 1, 12), std::string(12, ' '));
  EXPECT_EQ(harness.attr(5, 1), 7);
  EXPECT_EQ(harness.attr(5, 67), 7);
  for (int row = 1; row <= 25; ++row) {
    if (row != 5) {
      EXPECT_EQ(harness.row(row), std::string(80, ' ')) << row;
    }
  }
  EXPECT_EQ(TheScreen().cursorRow(), 6);
  EXPECT_EQ(TheScreen().cursorColumn(), 1);
}

TEST(BorduroFlow, TitleScreenWaitsForEnterOnly) {
  Harness harness;
  TempDir dir;
  harness.keys({"x", keys::F1, keys::Esc, keys::Down});
  runUntilKeysRunOut();
  EXPECT_TRUE(ScreenMatchesFile("borduro_title_screen"));
  harness.keys({keys::Enter});
  runUntilKeysRunOut();
  EXPECT_TRUE(ScreenMatchesFile("borduro_main_menu_over_wallpaper"));
  EXPECT_EQ(harness.attr(11, 27), ColourAttr(0, 7));
}

TEST(BorduroFlow, SecondStyleOffersTheNameKeepsColoursAndEmptiesCharacters) {
  Harness harness;
  TempDir dir;
  BorduroScript script(harness);
  script.title();
  designDouble(script);
  script.menu(1).menu(1);  // the next style's name field
  runUntilKeysRunOut();
  // The last name offered in the field, its blanks filled.
  EXPECT_TRUE(
      ScreenMatchesFile("borduro_name_offered_again", {.top = 10, .left = 18, .rows = 1, .columns = 8}));

  script.title();
  designDouble(script);
  script.menu(1).menu(1).key(keys::Enter);  // keep the name; first corner
  runUntilKeysRunOut();
  EXPECT_TRUE(
      ScreenMatchesFile("borduro_empty_character_field", {.top = 15, .left = 40, .rows = 1, .columns = 3}));

  // A second style with new characters and no new colours: every run has
  // its own length again, and every colour of the first style is there.
  script.title();
  designDouble(script);
  script.create(1, "again").frame({"65", "66", "67", "68", "69", "70", "71", "72"});
  script.menu(10).save().exit();
  EXPECT_EQ(runBorduro(), 0);
  const std::string& s = kWhiteBoldOnBlue;
  std::string expected = "1\r\n" + quotedField(s + "A" + s + std::string(77, 'C') + s + "B") + "\r\n" +
                         quotedField(s + "E") + "\r\n" + quotedField(s + "F") + "\r\n" +
                         quotedField(s + "G" + s + std::string(77, 'D') + s + "H") + "\r\n" +
                         quotedField(kYellowBoldOnBlue) + "\r\n";
  EXPECT_EQ(dir.read("AGAIN.STY"), expected) << FirstDifference(expected, dir.read("AGAIN.STY"));
  EXPECT_EQ(dir.read("DOUBLE.STY"), DoubleStyleFile());
}

TEST(BorduroFlow, MiniPreviewShowsTheEnteredFrame) {
  Harness harness;
  TempDir dir;
  BorduroScript script(harness);
  script.title().create(2, "two");
  for (const std::string& entry : kDoubleCharacters) script.type(entry + "\r");
  runUntilKeysRunOut();  // at "Make Changes?" of the outer frame
  // The outer frame drawn in the preview in 14 on 1, the question asked.
  EXPECT_TRUE(ScreenMatchesFile("borduro_outer_frame_preview"));
  EXPECT_EQ(harness.character(14, 51), 0);  // the inner frame is not entered yet
  EXPECT_EQ(harness.attr(13, 50), ColourAttr(14, 1));
}

TEST(BorduroFlow, AnswerOtherThanNRepeatsTheFrameWithItsEntries) {
  Harness harness;
  TempDir dir;
  BorduroScript script(harness);
  script.title().create(1, "double");
  for (const std::string& entry : kDoubleCharacters) script.type(entry + "\r");
  script.key(keys::CtrlEnd).type("y\r");
  runUntilKeysRunOut();
  // The first entry shows again; the last prompt is still on the screen.
  EXPECT_TRUE(ScreenMatchesFile("borduro_outer_frame_asked_again"));
}

// Each run has a harness of its own: a run that ends inside a hot-key
// screen leaves nothing behind for the next.
TEST(BorduroFlow, CharacterChartOverAFieldLeavesItUnchanged) {
  TempDir dir;
  std::string before;
  int row = 0;
  int column = 0;
  {
    Harness harness;
    BorduroScript(harness).title().create(1, "double").type("20");
    runUntilKeysRunOut();
    before = harness.snapshot();
    row = TheScreen().cursorRow();
    column = TheScreen().cursorColumn();
  }
  {
    Harness harness;
    BorduroScript(harness).title().create(1, "double").type("20").key(keys::F2);
    runUntilKeysRunOut();
    EXPECT_EQ(harness.text(2, 4, 3), "╔──");
    EXPECT_EQ(harness.attr(2, 4), ColourAttr(15, 2));
  }
  {
    Harness harness;
    BorduroScript(harness).title().create(1, "double").type("20").key(keys::F2).key(keys::Esc);
    runUntilKeysRunOut();
    EXPECT_EQ(harness.snapshot(), before);
    EXPECT_EQ(TheScreen().cursorRow(), row);
    EXPECT_EQ(TheScreen().cursorColumn(), column);
  }
  {
    // The field goes on with its text: the third digit completes 201.
    Harness harness;
    BorduroScript script(harness);
    script.title().create(1, "double").type("20").key(keys::F2).key(keys::Esc).type("1\r");
    for (std::size_t e = 1; e < kDoubleCharacters.size(); ++e) {
      script.type(kDoubleCharacters[e] + "\r");
    }
    script.key(keys::Enter).menu(10).save().exit();
    EXPECT_EQ(runBorduro(), 0);
    EXPECT_EQ(dir.read("DOUBLE.STY").substr(3, 2), "\"\xC9");
  }
}

TEST(BorduroFlow, HelpOverTheMainMenuLeavesItUnchanged) {
  TempDir dir;
  std::string menu;
  {
    Harness harness;
    harness.keys({keys::Enter});
    runUntilKeysRunOut();
    menu = harness.snapshot();
  }
  {
    Harness harness;
    harness.keys({keys::Enter, keys::F1});
    runUntilKeysRunOut();
    // The guide fills the window's 17 rows, centred in its 78 columns.
    EXPECT_TRUE(ScreenMatchesFile("borduro_help_over_main_menu"));
  }
  {
    Harness harness;
    harness.keys({keys::Enter, keys::F1, keys::Esc});
    runUntilKeysRunOut();
    EXPECT_EQ(harness.snapshot(), menu);
  }
}

TEST(BorduroFlow, RefusedCharacterNumbersAreAskedAgain) {
  Harness harness;
  TempDir dir;
  BorduroScript script(harness);
  script.title().create(1, "double").type("300\r").type("34\r").type("-1\r");
  runUntilKeysRunOut();
  EXPECT_EQ(harness.soundNames(), (std::vector<std::string>{"error", "error", "error"}));
  // The same field, as it was.
  EXPECT_TRUE(
      ScreenMatchesFile("borduro_empty_character_field", {.top = 15, .left = 40, .rows = 1, .columns = 3}));
  EXPECT_EQ(TheScreen().cursorRow(), 15);

  harness.clearSounds();
  script.title().create(1, "double").type("256\r").frame(kDoubleCharacters);
  colourDoubleAndSave(script);
  script.exit();
  EXPECT_EQ(runBorduro(), 0);
  EXPECT_EQ(harness.soundNames(), std::vector<std::string>{"error"});
  EXPECT_EQ(dir.read("DOUBLE.STY"), DoubleStyleFile());
}

namespace {

// A clock that notes the cells of a row (code page 437 bytes and
// attributes) during the first wait.
class WatchingClock : public ManualClock {
 public:
  explicit WatchingClock(int row) : row_(row) {}
  void sleepMilliseconds(int milliseconds) override {
    if (seen.empty()) {
      for (int col = 1; col <= 80; ++col) {
        seen.push_back(static_cast<char>(TheScreen().cellAt(row_, col)->character));
        seenAttributes.push_back(TheScreen().cellAt(row_, col)->attribute);
      }
    }
    ManualClock::sleepMilliseconds(milliseconds);
  }
  std::string seen;
  std::vector<std::uint8_t> seenAttributes;

 private:
  int row_;
};

}  // namespace

// Each refusal says for a second, on the field's own line (not in the value
// column of the field below), which numbers it takes; then the line is as
// it was and the same field asks again.
TEST(BorduroFlow, RefusedCharacterNumbersSayWhyBesideTheField) {
  struct Case {
    const char* name;
    std::vector<std::string> before;  // accepted answers before the refused one
    std::string refused;
    int fieldRow;
  };
  const Case cases[] = {
      {"above 255 in the first corner", {}, "999", 15},
      {"the double quote in the top line", {"201", "187"}, "34", 17},
      {"below 0 in the last corner", {"201", "187", "205", "205", "186", "186", "200"}, "-1", 22},
  };
  for (const Case& c : cases) {
    Harness harness;
    TempDir dir;
    BorduroScript script(harness);
    script.title().create(1, "double");
    for (const std::string& answer : c.before) script.type(answer + "\r");
    script.type(c.refused + "\r");
    WatchingClock clock(c.fieldRow);
    Screen asked;
    {
      const ScopedInstall watching(clock);
      runUntilKeysRunOut();
      asked = TheScreen();
    }

    EXPECT_EQ(clock.sleptMilliseconds(), 1000) << c.name;
    EXPECT_EQ(clock.seen.substr(43, 16), "0 to 255, not 34") << c.name;
    for (int col = 44; col <= 59; ++col) {
      EXPECT_EQ(clock.seenAttributes[static_cast<std::size_t>(col - 1)], ColourAttr(15, 4))
          << c.name << " " << col;
    }
    // The field keeps the refused answer, and a blank stands between.
    EXPECT_EQ(clock.seen.substr(39, 4), (c.refused + "   ").substr(0, 3) + " ") << c.name;
    EXPECT_EQ(clock.seenAttributes[42], ColourAttr(14, 1)) << c.name;
    EXPECT_EQ(harness.soundNames(), std::vector<std::string>{"error"}) << c.name;

    // Asked again, the screen is the one of the first asking, to the cell.
    Harness first;
    TempDir again;
    BorduroScript same(first);
    same.title().create(1, "double");
    for (const std::string& answer : c.before) same.type(answer + "\r");
    runUntilKeysRunOut();
    EXPECT_EQ(asked.cells(), TheScreen().cells()) << c.name << "\n" << first.snapshot();
    EXPECT_EQ(asked.cursorRow(), c.fieldRow) << c.name;
    EXPECT_EQ(asked.cursorColumn(), 40) << c.name;
  }
}

TEST(BorduroFlow, EmptyNameOrFirstCornerCancelsWithNothingCreated) {
  Harness harness;
  TempDir dir;
  BorduroScript script(harness);
  script.title().menu(1).menu(1).key(keys::Esc);  // name: Esc
  script.menu(1).menu(2).type(" \r");             // name: one blank
  script.create(1, "nope").key(keys::Esc);        // first corner: Esc
  script.create(3, "nope").type(" \r");           // first corner: one blank
  script.key(keys::Esc);                          // Esc in the main menu
  script.menu(1).key(keys::Esc);                  // Esc in the frame count menu
  script.exit();
  EXPECT_EQ(runBorduro(), 0);
  EXPECT_EQ(filesIn(dir), 0u);
}

TEST(BorduroFlow, BlackboardDrawsEachElementInItsColour) {
  Harness harness;
  TempDir dir;
  BorduroScript script(harness);
  script.title().create(1, "double").frame(kDoubleCharacters).colour(3, kRedBoldGreen);
  runUntilKeysRunOut();  // back in the "Frame 1/1" menu

  EXPECT_TRUE(ScreenMatchesFile("borduro_frame_menu_over_blackboard"));
  EXPECT_EQ(harness.attr(2, 22), ColourAttr(15, 1));
  // The top run of frame 1 is red on green; its corners were never coloured.
  EXPECT_EQ(harness.bytes(5, 21, 59), std::string(59, '\xCD'));
  for (int col = 21; col <= 79; ++col) EXPECT_EQ(harness.attr(5, col), ColourAttr(12, 2)) << col;
  EXPECT_EQ(harness.character(5, 20), 201);
  EXPECT_EQ(harness.attr(5, 20), 0);
  EXPECT_EQ(harness.character(5, 80), 187);
  EXPECT_EQ(harness.attr(5, 80), 0);
  EXPECT_EQ(harness.character(20, 20), 200);
  EXPECT_EQ(harness.bytes(20, 21, 59), std::string(59, '\xCD'));
  EXPECT_EQ(harness.attr(20, 21), 0);
  EXPECT_EQ(harness.character(6, 20), 186);
  EXPECT_EQ(harness.character(19, 80), 186);
  EXPECT_EQ(harness.attr(12, 46), 0);
  EXPECT_EQ(harness.character(6, 21), 0);  // frame 2 is not part of the style
  // The menu beside it.
  EXPECT_EQ(harness.attr(9, 3), ColourAttr(14, 5));
}

TEST(BorduroFlow, FrameMenusLeadOnlyToMenusOfTheSameStyle) {
  Harness harness;
  TempDir dir;
  BorduroScript script(harness);
  script.title().create(4, "four");
  for (int k = 1; k <= 4; ++k) script.frame(kDoubleCharacters);
  script.menu(11);  // "Frame 3" in "Frame 1/4"
  script.menu(11);  // "Frame 4" in "Frame 3/4"
  runUntilKeysRunOut();
  EXPECT_TRUE(ScreenMatchesFile("borduro_last_of_four_frame_menus"));
  script.title().create(4, "four");
  for (int k = 1; k <= 4; ++k) script.frame(kDoubleCharacters);
  script.menu(11).menu(9);  // "Frame 1" in "Frame 3/4"
  runUntilKeysRunOut();
  EXPECT_TRUE(ScreenMatchesFile("borduro_first_of_four_frame_menus"));
}

TEST(BorduroFlow, RefusedSaveIsReportedAndTheDesignIsKept) {
  Harness harness;
  TempDir dir;
  BorduroScript script(harness);
  script.title();
  designDouble(script, "a/b");
  runUntilKeysRunOut();  // the message window
  EXPECT_TRUE(ScreenMatchesFile("borduro_path_not_found_over_save"));
  EXPECT_EQ(harness.attr(13, 33), ColourAttr(15, 4));

  script.title();
  designDouble(script, "a/b");
  script.key(keys::Esc);
  runUntilKeysRunOut();  // the modify-or-save menu again
  EXPECT_TRUE(ScreenMatchesFile("borduro_modify_or_save_menu"));
  EXPECT_EQ(filesIn(dir), 0u);
  const StyleDraft& draft = TheStyleDraft();
  EXPECT_EQ(draft.frames[0].elements[TopLeftCorner].entry, "201");
  EXPECT_EQ(draft.frames[0].elements[BottomRightCorner].colour.sequence, kWhiteBoldOnBlue);
  EXPECT_EQ(draft.textColour.sequence, kYellowBoldOnBlue);

  // Modify, keep every entry, save under the same name again: refused again;
  // then a cancel at the first corner gets back to the main menu.
  script.title();
  designDouble(script, "a/b");
  script.key(keys::Esc).modify();
  for (int e = 0; e < 8; ++e) script.key(keys::Enter);
  script.key(keys::Enter).menu(10).save().key(keys::Esc).modify().key(keys::Esc).exit();
  EXPECT_EQ(runBorduro(), 0);
  EXPECT_EQ(filesIn(dir), 0u);
}

TEST(BorduroFlow, ModifyPassKeepsEntriesAndColours) {
  Harness harness;
  TempDir dir;
  BorduroScript script(harness);
  script.title().create(1, "double").frame(kDoubleCharacters);
  for (int item = 1; item <= 8; ++item) script.colour(item, kWhiteBoldBlue);
  script.colour(9, kYellowBoldBlue).menu(10).key(keys::Esc).modify();
  for (int e = 0; e < 8; ++e) script.key(keys::Enter);
  script.key(keys::Enter).menu(10).save().exit();
  EXPECT_EQ(runBorduro(), 0);
  EXPECT_EQ(dir.read("DOUBLE.STY"), DoubleStyleFile());
}

TEST(BorduroFlow, CancelInAModifyPassOpensTheMainMenuOverTheBlackboard) {
  TempDir dir;
  {
    Harness harness;
    BorduroScript script(harness);
    script.title().create(1, "double").frame(kDoubleCharacters).menu(10).modify().key(keys::Esc);
    runUntilKeysRunOut();
    // The title bar is gone and there is no wallpaper: the main menu stands
    // over the blackboard, whose uncoloured frame is black on black.
    EXPECT_TRUE(ScreenMatchesFile("borduro_main_menu_over_blackboard"));
    EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2);  // the main menu's window and the menu
  }
  {
    // Exit from there still ends on the screen the program started on.
    Harness harness;
    BorduroScript script(harness);
    script.title().create(1, "double").frame(kDoubleCharacters).menu(10).modify().key(keys::Esc);
    script.exit();
    EXPECT_EQ(runBorduro(), 0);
    EXPECT_EQ(harness.text(1, 13, 54), kFarewell);
    EXPECT_EQ(harness.row(2), std::string(80, ' '));
    EXPECT_EQ(harness.attr(2, 1), 7);
    EXPECT_EQ(harness.text(1, 1, 12), std::string(12, ' '));
  }
  EXPECT_EQ(filesIn(dir), 0u);
}

TEST(BorduroFlow, ModifyFrameOpensTheCharacterWindowOverTheTitleBar) {
  Harness harness;
  TempDir dir;
  BorduroScript script(harness);
  script.title().create(1, "double").frame(kDoubleCharacters).menu(10).modify();
  runUntilKeysRunOut();
  // The blackboard's title bar shows on row 1 and beside the character
  // window's top; the entries are offered again.
  EXPECT_TRUE(ScreenMatchesFile("borduro_modify_characters_over_title_bar"));
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2);
}

TEST(BorduroFlow, AnEndInTheMiddleLeavesNoWindowOnTheStackAndTheScreenAsItStood) {
  struct Case {
    const char* where;
    std::function<void(BorduroScript&)> keys;
    int windows;
  };
  const Case cases[] = {
      {"the chart over a character field",
       [](BorduroScript& s) { s.title().create(2, "two").key(keys::F(2)); }, 4},
      {"a shade menu on the blackboard",
       [](BorduroScript& s) { s.title().create(1, "one").frame(kDoubleCharacters).menu(1).menu(7); }, 2},
      {"a modify pass",
       [](BorduroScript& s) { s.title().create(1, "one").frame(kDoubleCharacters).menu(10).modify(); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Harness harness;
    TempDir dir;
    BorduroScript script(harness);
    c.keys(script);
    runUntilKeysRunOut();
    EXPECT_EQ(harness.windowsWhenKeysRanOut(), c.windows);
    EXPECT_EQ(OpenWindowCount(), 0);
    EXPECT_EQ(TheScreen().cells(), harness.screenWhenKeysRanOut().cells());
  }
}

TEST(BorduroFlow, NameScreenStatesTheRulesAndTheFrameCount) {
  struct Case {
    int frames;
    std::string picture;  // the window's title, its rules and the frame count
  };
  const Case cases[] = {
      {1, "borduro_name_screen_single_frame"},
      {3, "borduro_name_screen_three_frames"},
  };
  for (const Case& c : cases) {
    Harness harness;
    TempDir dir;
    BorduroScript(harness).title().menu(1).menu(c.frames);
    runUntilKeysRunOut();
    EXPECT_TRUE(ScreenMatchesFile(c.picture, {.top = 2, .left = 1, .rows = 8, .columns = 80}));
    EXPECT_TRUE(
        ScreenMatchesFile("borduro_style_name_prompt", {.top = 10, .left = 3, .rows = 1, .columns = 23}));
    EXPECT_EQ(harness.attr(10, 3), ColourAttr(14, 1));
    EXPECT_EQ(harness.attr(10, 18), ColourAttr(15, 4));
  }
}

TEST(BorduroFlow, BlackShadesGiveTheBoldBlackCodes) {
  Harness harness;
  TempDir dir;
  BorduroScript script(harness);
  script.title().create(1, "black").frame(kDoubleCharacters);
  script.colour(1, {8, 1, 1});                    // "BLACK - Normal"
  script.colour(2, {8, 2, 1});                    // "BLACK - Blink "
  script.menu(3).menu(8).key(keys::Esc).menu(1);  // Esc among the blacks
  script.menu(10).save().exit();
  EXPECT_EQ(runBorduro(), 0);
  const std::string black = "\x1b[0;1;30;44m";
  const std::string expected =
      quotedField(black + "\xC9" + black + std::string(77, '\xCD') + "\x1b[0;1;5;30;44m" + "\xBB");
  EXPECT_EQ(dir.read("BLACK.STY").substr(3, expected.size()), expected);
}
