// Whole internal-style generations driven by keys, from the text-file
// chooser to the closed display files.

#include <filesystem>
#include <string>

#include "generate_fixture.h"
#include "settings/settings_files.h"
#include "shell/choose_bulletin_text.h"
#include "shell/generate_display.h"
#include "shell/placardo_run.h"
#include "toolkit/windows.h"

namespace {

std::string Repeat(int code, int count) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

// The files of a new Single display with the Single title frame, row by row
// as the operator expects to find them, for the fixture's settings and text.
DisplayBytes ExpectedSingleDisplay(const Settings& s) {
  const std::string R = "\x1b[0;30;40m";
  const std::string crlf = "\r\n";
  const std::string name = std::string(16, ' ') + "Night Owl BBS" + std::string(16, ' ');
  const std::string titleTop = "\xDA" + Repeat(196, 77) + "\xBF";
  const std::string titleMiddle = "\xB3" + std::string(16, ' ') + name + std::string(16, ' ') + "\xB3";
  const std::string titleBottom = "\xC0" + Repeat(196, 77) + "\xD9";
  const std::string banner =
      std::string(24, ' ') + " \xAE\xAE- Hot Off The Keyboard! -\xAF\xAF " + std::string(24, ' ');
  const std::string footer = std::string(30, ' ') + " [ Call again soon ] " + std::string(28, ' ');
  const std::string top = "\xDA" + Repeat(196, 77) + "\xBF";
  const std::string bottom = "\xC0" + Repeat(196, 77) + "\xD9";
  const std::string lines[] = {
      "Welcome to the Night Owl!" + std::string(50, ' '),
      "New files arrived this week." + std::string(47, ' '),
      std::string(40, 'a') + std::string(35, 'b'),
  };

  DisplayBytes d;
  d.mono = titleTop + crlf + titleMiddle + crlf + titleBottom + crlf + banner + crlf + top + crlf;
  d.ansi = "\x1b[2J" + crlf;
  for (const std::string* title : {&titleTop, &titleMiddle, &titleBottom})
    d.ansi += s.nameColour.sequence + *title + R + crlf;
  d.ansi += s.bannerColour.sequence + banner + R + crlf;
  d.ansi += s.frameColour.sequence + top + R + crlf;
  d.text = std::string(79, '=') + crlf;
  for (const std::string& t : lines) {
    d.mono += "\xB3 " + t + " \xB3" + crlf;
    d.ansi += R + s.frameColour.sequence + "\xB3" + s.bulletinColour.sequence + " " + t + " " +
              s.frameColour.sequence + "\xB3" + R + crlf;
    d.text += "||" + t + "||" + crlf;
  }
  d.mono += bottom + crlf + footer + crlf;
  d.ansi += s.frameColour.sequence + bottom + R + crlf;
  d.ansi += s.footerColour.sequence + footer + "\x1b[0;37;40m" + crlf;
  d.text += std::string(79, '=') + crlf + std::string(79, '=') + crlf;
  return d;
}

}  // namespace

TEST_F(GenerateTest, SingleStyleNewDisplayHasTheRowsTheOperatorExpects) {
  internalGeneration(5, WriteMode::New, 2);
  GenerateDisplay();
  EXPECT_EQ(harness.keysLeft(), 0u);
  EXPECT_EQ(OpenWindowCount(), 0);
  const DisplayBytes expected = ExpectedSingleDisplay(TheSettings());
  const DisplayBytes written = outputFiles();
  EXPECT_BYTES(expected.ansi, written.ansi);
  EXPECT_BYTES(expected.mono, written.mono);
  EXPECT_BYTES(expected.text, written.text);
  EXPECT_EQ(BulletinFile(), kBulletinPath) << "the name as the directory spells it";
  EXPECT_EQ(TheSettings().bbsName, std::string(16, ' ') + "Night Owl BBS" + std::string(16, ' '))
      << "a new display keeps the centred name for the run";
}

// Every style once through the menus: a new display and then an added one in
// the same run, compared with what the core writes when told the same
// decisions directly.
class EveryInternalStyle : public GenerateTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryInternalStyle, NewThenAddedMatchesTheCore) {
  const int style = GetParam();
  const int titleFrame = (style - 1) % 7 + 1;  // every title frame, None included
  internalGeneration(style, WriteMode::New, titleFrame);
  GenerateDisplay();
  EXPECT_EQ(OpenWindowCount(), 0);
  internalGeneration(style, WriteMode::Added, 0);
  GenerateDisplay();
  EXPECT_EQ(harness.keysLeft(), 0u);
  EXPECT_EQ(OpenWindowCount(), 0);

  const DisplayBytes written = outputFiles();
  const DisplayBytes expected =
      referenceFiles({{style, WriteMode::New, titleFrame}, {style, WriteMode::Added, 0}});
  EXPECT_BYTES(expected.ansi, written.ansi);
  EXPECT_BYTES(expected.mono, written.mono);
  EXPECT_BYTES(expected.text, written.text);
  EXPECT_EQ(written.ansi.rfind("\x1b[2J\r\n", 0), 0u) << "a new display clears the screen first";
}

INSTANTIATE_TEST_SUITE_P(Styles, EveryInternalStyle, ::testing::Range(1, 15));

TEST_F(GenerateTest, EscInTheTitleFrameMenuGivesTheShadeFrame) {
  chooseTheText();
  pick(1);
  acceptInternalQuestions();
  pick(5);
  pick(1);
  keys({keys::Esc});
  GenerateDisplay();
  const std::string mono = outputFiles().mono;
  EXPECT_EQ(mono.substr(0, 81), Repeat(177, 79) + "\r\n");
  EXPECT_BYTES(referenceFiles({{5, WriteMode::New, 5}}).mono, mono);
}

TEST_F(GenerateTest, AddedBlockRepeatsTheLastTitleFrameEvenAfterANoneDisplay) {
  internalGeneration(5, WriteMode::New, 3);  // Double title frame
  GenerateDisplay();
  internalGeneration(5, WriteMode::New, 7);  // None
  GenerateDisplay();
  internalGeneration(1, WriteMode::Added, 0);
  GenerateDisplay();
  const std::string mono = outputFiles().mono;
  const std::string doubleTop = "\xC9" + Repeat(205, 77) + "\xBB\r\n";
  EXPECT_EQ(mono.find(doubleTop), mono.find("\r\n\r\n") + 4) << "added Block starts with the kept title";
  EXPECT_BYTES(
      referenceFiles({{5, WriteMode::New, 3}, {5, WriteMode::New, 7}, {1, WriteMode::Added, 0}}).mono, mono);
}

TEST_F(GenerateTest, PathsTypedInThePathWindowStayForTheNextGeneration) {
  const std::string bbsFile = dir.read("PLACARDO.CFG");
  chooseTheText();
  pick(1);
  keys({keys::CtrlEnd});
  type("out\\other.ans");
  keys({keys::Enter, keys::Enter, keys::Enter, keys::Enter, keys::Enter});
  pick(5);
  pick(1);
  pick(2);
  GenerateDisplay();
  EXPECT_EQ(TheSettings().ansiFile, "OUT\\OTHER.ANS");
  EXPECT_TRUE(dir.exists("OUT/OTHER.ANS"));
  EXPECT_FALSE(dir.exists("OUT/BULL.ANS"));

  std::filesystem::remove(dir.path() / "OUT" / "OTHER.ANS");
  keys({keys::Enter, keys::Enter, keys::Enter});  // search path and mask kept, the one file
  pick(1);
  acceptInternalQuestions();
  pick(5);
  pick(1);
  pick(2);
  GenerateDisplay();
  EXPECT_EQ(harness.keysLeft(), 0u);
  EXPECT_TRUE(dir.exists("OUT/OTHER.ANS"));
  EXPECT_EQ(SearchPath(), "TEXTS\\");
  EXPECT_EQ(FileMask(), "*.*");
  EXPECT_EQ(dir.read("PLACARDO.CFG"), bbsFile) << "typed paths are never saved";
}

TEST_F(GenerateTest, NoneHoldsForOneGenerateCommandOnly) {
  internalGeneration(5, WriteMode::New, 7);
  GenerateDisplay();
  EXPECT_EQ(outputFiles().mono.rfind(std::string(24, ' ') + " \xAE\xAE-", 0), 0u) << "banner row first";
  internalGeneration(5, WriteMode::New, 4);
  GenerateDisplay();
  EXPECT_EQ(outputFiles().mono.rfind("\xDB" + Repeat(223, 77) + "\xDB\r\n", 0), 0u)
      << "the Thick title frame";
  EXPECT_FALSE(TheGenerationState().titleNone);
}

TEST_F(GenerateTest, AnAddedDisplayOntoAFileWithSauceKeepsOneRecordAtTheEnd) {
  internalGeneration(5, WriteMode::New, 2);
  GenerateDisplay();
  const std::string display = outputFiles().ansi;
  // As `placardo generate --sauce` leaves it: Ctrl-Z and the record.
  std::string record = "SAUCE00" + std::string(121, ' ');
  record[94] = 1;  // Character
  record[95] = 1;  // ANSi
  record[98] = 2;  // two lines
  record[99] = 0;
  dir.write("OUT/BULL.ANS", display + "\x1a" + record);
  internalGeneration(5, WriteMode::Added, 0);
  GenerateDisplay();
  const std::string ansi = outputFiles().ansi;
  ASSERT_GT(ansi.size(), display.size() + 129);
  EXPECT_EQ(ansi.substr(0, display.size()), display);
  EXPECT_EQ(ansi.find("SAUCE00"), ansi.size() - 128) << "one record, at the end";
  EXPECT_EQ(ansi[ansi.size() - 129], '\x1a');
  EXPECT_EQ(ansi.find('\x1a'), ansi.size() - 129);
}
