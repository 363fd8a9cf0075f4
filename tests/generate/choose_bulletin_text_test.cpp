// The text-file chooser seen from the Generate command: its windows, the
// search path rules, the mask, the picker and cancelling with Esc.

#include "shell/choose_bulletin_text.h"

#include <filesystem>
#include <string>

#include "generate_fixture.h"
#include "shell/generate_display.h"
#include "shell/placardo_run.h"
#include "support/screen_file.h"
#include "toolkit/windows.h"

using ChooserTest = GenerateTest;

TEST_F(ChooserTest, ShowsTheInformationAndThePathWindow) {
  EXPECT_THROW(chooseBulletinText(), ScriptExhausted);
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2);
  EXPECT_EQ(harness.attr(2, 2), AttributeFor(15, 2));
  EXPECT_EQ(harness.attr(12, 16), AttributeFor(14, 1));
  EXPECT_TRUE(ScreenMatchesFile("placardo_text_chooser"));
}

TEST_F(ChooserTest, AnEmptyPathIsRefusedAndTheChooserStartsAgain) {
  keys({keys::Enter});
  EXPECT_THROW(chooseBulletinText(), ScriptExhausted);
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 3);
  EXPECT_EQ(harness.attr(11, 6), AttributeFor(15, 4));
  EXPECT_TRUE(ScreenMatchesFile("placardo_text_path_must_be_entered"));

  EmptyWindowStack();

  keys({keys::Enter, "x", keys::Esc});  // only Esc leaves the message
  EXPECT_THROW(chooseBulletinText(), ScriptExhausted);
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2) << "information and path window again";
  EXPECT_FALSE(rowHas(11, "PATH MUST BE ENTERED!"));
  EmptyWindowStack();

  keys({keys::Enter, keys::Esc});
  chooseTheText();
  EXPECT_TRUE(chooseBulletinText());
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(BulletinFile(), kBulletinPath);
}

TEST_F(ChooserTest, AltKeysInThePathAreRefusedNotTakenForEsc) {
  // Alt-x, and Alt-] whose scan code 27 is also the Esc character's.
  type("texts");
  keys({keys::Extended(45), keys::Extended(27)});
  EXPECT_THROW(chooseBulletinText(), ScriptExhausted);
  EXPECT_EQ(harness.windowsWhenKeysRanOut(), 2) << "still the information and the path window";
  EXPECT_TRUE(ScreenMatchesFile("placardo_path_window_after_alt_keys",
                                {.top = 11, .left = 5, .rows = 4, .columns = 70}));
  EXPECT_FALSE(rowHas(11, "PATH MUST BE ENTERED!"));
  EXPECT_EQ(harness.soundNames(), (std::vector<std::string>{"error", "error"}));
}

struct AcceptedPathCase {
  std::string typed;
  std::string accepted;
};

class ChooserPaths : public GenerateTest, public ::testing::WithParamInterface<AcceptedPathCase> {};

TEST_P(ChooserPaths, TrailingBlanksGoAndABackslashEndsThePath) {
  type(GetParam().typed);
  keys({keys::Enter});
  EXPECT_THROW(chooseBulletinText(), ScriptExhausted);  // waits for the mask
  EXPECT_EQ(SearchPath(), GetParam().accepted);
  EXPECT_EQ(harness.bytes(12, 16, static_cast<int>(GetParam().accepted.size()) + 1),
            GetParam().accepted + " ");
}

INSTANTIATE_TEST_SUITE_P(Typed, ChooserPaths,
                         ::testing::Values(AcceptedPathCase{"C:\\TEXT   ", "C:\\TEXT\\"},
                                           AcceptedPathCase{"texts\\", "TEXTS\\"},
                                           AcceptedPathCase{"   ", "\\"}));

TEST_F(ChooserTest, AnEmptyOrDotMaskListsEveryFile) {
  captureOnF10();
  dir.write("TEXTS/OTHER.DOC", "x\r\n");
  for (const std::string mask : {"", "."}) {
    FileMask() = mask;
    type("TEXTS");
    keys({keys::Enter});
    for (std::size_t i = 0; i < mask.size(); ++i) keys({keys::Del});
    keys({keys::Enter, keys::F(10), keys::Esc});
    EXPECT_FALSE(chooseBulletinText());
    EXPECT_EQ(FileMask(), "*.*");
    EXPECT_NE((captured(6, 8, 12) + captured(7, 8, 12)).find("other.doc"), std::string::npos);
    SearchPath().clear();
  }
}

TEST_F(ChooserTest, TheMaskPicksTheMatchingFilesAndTheHintStandsBesideThem) {
  dir.write("TEXTS/OTHER.DOC", "x\r\n");
  type("TEXTS");
  keys({keys::Enter});
  type("*.txt");
  captureOnF10();
  keys({keys::Enter, keys::F(10), keys::Esc});
  EXPECT_FALSE(chooseBulletinText());
  EXPECT_EQ(FileMask(), "*.TXT");
  EXPECT_EQ(captured(5, 5, 18), "\xDA\xC4\xC4\xC4\xC4 Files \xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(captured(6, 8, 12), "news.txt    ");
  EXPECT_EQ(captured(7, 8, 12), std::string(12, ' '));
  EXPECT_NE(captured(6, 35, 35).find("\x11\xD9 selects, Esc to exit."), std::string::npos);
  EXPECT_NE(captured(7, 35, 35).find("Use \x18\x19, PgUp or PgDn to navigate."), std::string::npos);
  EXPECT_EQ(capturedAttributes[6 * 80 + 40 - 81], AttributeFor(14, 1));
}

TEST_F(ChooserTest, ABadPathThenEscCancelsTheGenerateCommand) {
  BulletinFile() = "EARLIER.TXT";
  writeOldDisplays("old\r\n");
  type("NOWHERE");
  keys({keys::Enter, keys::Enter});
  keys({keys::Enter});  // Enter on "<Bad path>" does nothing
  keys({keys::Esc});
  GenerateDisplay();
  EXPECT_EQ(harness.keysLeft(), 0u);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_TRUE(harness.soundNames().empty()) << "no beep on a message entry";
  EXPECT_EQ(BulletinFile(), "EARLIER.TXT");
  EXPECT_EQ(outputFiles().ansi, "old\r\n");
  EXPECT_EQ(outputFiles().mono, "old\r\n");
  EXPECT_EQ(outputFiles().text, "old\r\n");
}

TEST_F(ChooserTest, EscOnAFileCancelsToo) {
  BulletinFile() = "EARLIER.TXT";
  type("TEXTS");
  keys({keys::Enter, keys::Enter, keys::Esc});
  EXPECT_FALSE(chooseBulletinText());
  EXPECT_EQ(BulletinFile(), "EARLIER.TXT");
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(ChooserTest, ALongFileNameComesBackWhole) {
  std::filesystem::create_directories(dir.path() / "LONG");
  dir.write("LONG/Weekly Bulletin News.txt", kBulletinText);
  type("LONG");
  keys({keys::Enter, keys::Enter, keys::Enter});
  EXPECT_TRUE(chooseBulletinText());
  EXPECT_EQ(BulletinFile(), "LONG\\Weekly Bulletin News.txt");
}

TEST_F(ChooserTest, PathAndMaskAreOfferedAgainAtTheNextUse) {
  type("texts");
  keys({keys::Enter});
  type("news.*");
  keys({keys::Enter, keys::Enter});
  EXPECT_TRUE(chooseBulletinText());
  keys({keys::Enter, keys::Enter, keys::Enter});
  EXPECT_TRUE(chooseBulletinText());
  EXPECT_EQ(harness.keysLeft(), 0u);
  EXPECT_EQ(SearchPath(), "TEXTS\\");
  EXPECT_EQ(FileMask(), "NEWS.*");
  EXPECT_EQ(BulletinFile(), kBulletinPath);
}
