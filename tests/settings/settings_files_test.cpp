#include "settings/settings_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process/failure.h"
#include "platform/files/file_paths.h"
#include "settings/settings.h"
#include "settings/settings_format.h"
#include "support/harness.h"

namespace {

const std::string kDefaultBbs =
    "The Night Owl BBS\r\nSam Sysop\r\n\\WC30\\BULL\\BULL#.BBS\r\n\\WC30\\BULL\\BULL#.MON\r\n"
    "\\WC30\\BULL\\BULL#.TXT\r\n";
const std::string kDefaultEditor = "VIXOEDIT.EXE /E\r\n";
const std::string kDefaultBanner = "Hot Off The Keyboard!\r\n> Placardo <\r\n";
const std::string kDefaultColours =
    std::string("\x1b[1;37;44m\r\n\x1b[1;33;41m\r\n\x1b[1;33;40m\r\n\x1b[1;33;45m\r\n\x1b[1;37;42m\r\n") +
    " 15 " + std::string(10, ' ') + " 1 \r\n" + " 14 " + std::string(10, ' ') + " 4 \r\n" + " 14 " +
    std::string(10, ' ') + " 0 \r\n" + " 14 " + std::string(10, ' ') + " 5 \r\n" + " 15 " +
    std::string(10, ' ') + " 2 \r\n";

std::string DefaultStyleList() {
  std::string bytes;
  for (int i = 0; i < 20; ++i) bytes += "\"<NULL>\"\r\n";
  return bytes;
}

class SettingsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { resetSettingsForTests(); }
  void TearDown() override { resetSettingsForTests(); }
  TempDir dir;
};

TEST(SettingsFormat, NumberLinesUsePrintZones) {
  EXPECT_EQ(NumberLine(15, 1), " 15 " + std::string(10, ' ') + " 1 ");
  EXPECT_EQ(NumberLine(15, 1).size(), 17u);
  EXPECT_EQ(NumberLine(0, 7), " 0 " + std::string(11, ' ') + " 7 ");
  EXPECT_EQ(NumberLine(-3, 0), "-3 " + std::string(11, ' ') + " 0 ");
  EXPECT_EQ(PrintFormNumber(31), " 31 ");
}

TEST_F(SettingsFilesTest, FirstRunCreatesTheFiveFilesWithDefaults) {
  loadSettings();
  EXPECT_EQ(dir.read("PLACARDO.CFG"), kDefaultBbs);
  EXPECT_EQ(dir.read("PLSTYLE.CFG"), DefaultStyleList());
  EXPECT_EQ(dir.read("PLEDITOR.CFG"), kDefaultEditor);
  EXPECT_EQ(dir.read("PLACARDO.CFN"), kDefaultBanner);
  EXPECT_EQ(dir.read("PLCOLOR.SET"), kDefaultColours);
  const Settings& s = TheSettings();
  EXPECT_EQ(s.bbsName, "The Night Owl BBS");
  EXPECT_EQ(s.styleFiles[19], "<NULL>");
  EXPECT_EQ(s.frameColour.foreground, 15);
  EXPECT_EQ(s.frameColour.background, 2);
}

TEST_F(SettingsFilesTest, DefaultsReadBackGiveTheSameRecord) {
  loadSettings();
  const Settings first = TheSettings();
  resetSettingsForTests();
  loadSettings();
  const Settings& again = TheSettings();
  EXPECT_EQ(again.bbsName, first.bbsName);
  EXPECT_EQ(again.textFile, first.textFile);
  EXPECT_EQ(again.footer, first.footer);
  EXPECT_EQ(again.bulletinColour.sequence, first.bulletinColour.sequence);
  EXPECT_EQ(again.bannerColour.foreground, 14);
  EXPECT_EQ(again.bannerColour.background, 4);
}

TEST_F(SettingsFilesTest, OnlyTheMissingColourFileIsRecreated) {
  dir.write("PLACARDO.CFG", "Owl\r\nMe\r\nA.BBS\r\nM.MON\r\nT.TXT\r\n");
  dir.write("PLSTYLE.CFG", "\"DOUBLE\"\r\n");
  dir.write("PLEDITOR.CFG", "edit, -w\r\n");
  dir.write("PLACARDO.CFN", "Banner\r\n \r\n");
  loadSettings();
  EXPECT_EQ(dir.read("PLCOLOR.SET"), kDefaultColours);
  EXPECT_EQ(dir.read("PLACARDO.CFG"), "Owl\r\nMe\r\nA.BBS\r\nM.MON\r\nT.TXT\r\n");
  EXPECT_EQ(dir.read("PLSTYLE.CFG"), "\"DOUBLE\"\r\n");
  const Settings& s = TheSettings();
  EXPECT_EQ(s.bbsName, "Owl");
  EXPECT_EQ(s.textFile, "T.TXT");
  EXPECT_EQ(s.editorCommand, "edit, -w");  // start-up reads the whole line
  EXPECT_EQ(s.footer, " ");
  EXPECT_EQ(s.styleFiles[0], "<NULL>");  // only proven readable at start-up
}

TEST_F(SettingsFilesTest, FixedNamesAreFoundWhateverTheirCase) {
  dir.write("placardo.cfg", "Lower\r\nMe\r\nA\r\nM\r\nT\r\n");
  loadSettings();
  EXPECT_EQ(TheSettings().bbsName, "Lower");
  EXPECT_FALSE(dir.exists("PLACARDO.CFG"));
  TheSettings().bbsName = "Changed";
  writeBbsFile();
  EXPECT_EQ(dir.read("placardo.cfg"), "Changed\r\nMe\r\nA\r\nM\r\nT\r\n");
}

TEST_F(SettingsFilesTest, ColourNumbersMayBeSeparatedByAnyBlanks) {
  loadSettings();
  dir.write("PLCOLOR.SET",
            "\x1b[0;1;34;44m\r\nb\r\nc\r\nd\r\ne\r\n15 1\r\n 14     4\r\n3,2\r\n 1.5  2.5 \r\n 31  7 \r\n");
  resetSettingsForTests();
  loadSettings();
  const Settings& s = TheSettings();
  EXPECT_EQ(s.nameColour.sequence, "\x1b[0;1;34;44m");
  EXPECT_EQ(s.nameColour.foreground, 15);
  EXPECT_EQ(s.nameColour.background, 1);
  EXPECT_EQ(s.bannerColour.foreground, 14);
  EXPECT_EQ(s.bannerColour.background, 4);
  EXPECT_EQ(s.bulletinColour.foreground, 3);
  EXPECT_EQ(s.bulletinColour.background, 2);
  EXPECT_EQ(s.footerColour.foreground, 2);  // halves round to even
  EXPECT_EQ(s.footerColour.background, 2);
  EXPECT_EQ(s.frameColour.foreground, 31);
}

TEST_F(SettingsFilesTest, AFileCutShortIsReadPastItsEnd) {
  dir.write("PLACARDO.CFG", "Owl\r\nMe\r\n");
  try {
    loadSettings();
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 62);
  }
  EXPECT_EQ(TheSettings().bbsName, "Owl");  // what was read stays
  EXPECT_EQ(dir.read("PLACARDO.CFG"), "Owl\r\nMe\r\n");
  EXPECT_FALSE(dir.exists("PLSTYLE.CFG"));  // start-up stopped there
}

// The files lie in the folder the start-up reading is given, whatever
// folder is current afterwards; a failure names its file as the operator
// knows it there.
TEST_F(SettingsFilesTest, TheFilesLieInTheFolderTheStartUpReadingIsGiven) {
  dir.write("PLACARDO.CFG", "Owl\r\nMe\r\n");  // cut short
  const TempDir elsewhere;                     // the current folder from here on
  try {
    loadSettings(MissingSettings::Created, dir.path().string());
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 62);
    EXPECT_EQ(failure.path(), "PLACARDO.CFG");
    EXPECT_EQ(std::string(failure.what()), "read past end of PLACARDO.CFG");
  }
  dir.write("PLACARDO.CFG", kDefaultBbs);
  rereadBbsFile();
  EXPECT_EQ(TheSettings().bbsName, "The Night Owl BBS");
  TheSettings().banner = "News";
  TheSettings().footer = "Bye";
  writeBannerFile();
  EXPECT_EQ(dir.read("PLACARDO.CFN"), "News\r\nBye\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

TEST_F(SettingsFilesTest, QuotedStyleNamesKeepTheirCommas) {
  std::string list = "\"ONE\"\r\n  \"TW,O\"  \r\n\"\"\r\nFOUR , \r\n";
  for (int i = 4; i < 20; ++i) list += "\"<NULL>\"\r\n";
  dir.write("PLSTYLE.CFG", list);
  rereadStyleListForGenerator();
  const Settings& s = TheSettings();
  EXPECT_EQ(s.styleFiles[0], "ONE");
  EXPECT_EQ(s.styleFiles[1], "TW,O");
  EXPECT_EQ(s.styleFiles[2], "");
  EXPECT_EQ(s.styleFiles[3], "FOUR");
  EXPECT_EQ(s.styleFiles[4], "");  // the comma after FOUR ends an empty field
  EXPECT_EQ(s.styleFiles[5], "<NULL>");
  rereadStyleListForForm();
  EXPECT_EQ(TheSettings().styleFiles[2], "<NULL>");
  EXPECT_EQ(TheSettings().styleFiles[4], "<NULL>");
}

TEST_F(SettingsFilesTest, StyleListsShortOfTwentyFailOnlyInTheFullReaders) {
  dir.write("PLSTYLE.CFG", "\"ONE\"\r\n\"TWO\"\r\n");
  loadSettings();  // start-up reads one field
  TheSettings().styleFiles[0] = "KEEP";
  for (auto reread : {rereadStyleListForForm, rereadStyleListForGenerator}) {
    try {
      reread();
      FAIL() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), 62);
    }
  }
  EXPECT_EQ(TheSettings().styleFiles[0], "KEEP");
}

// The style files no display may be written over: those the list names
// that exist, however short the list; a missing list names none and is not
// made. The start reads the same names from the file, the slots of the
// settings staying "<NULL>".
TEST_F(SettingsFilesTest, TheListedStyleFilesThatExist) {
  const std::string folder = dir.path().string();
  // Each look at the folder afresh, as each generation takes it.
  const auto listedInFolder = [&] {
    FolderScans scans;
    return StyleListFilePaths(folder, scans);
  };
  EXPECT_TRUE(listedInFolder().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "PLSTYLE.CFG"));
  dir.write("twin.sty", "");
  dir.write("GLOW.STY", "");
  dir.write("PLSTYLE.CFG", "\"<NULL>\"\r\n\"TWIN\"\r\n\"\"\r\n\"GONE\"\r\n\"GLOW\"\r\n");
  const std::vector<std::string> listed = {(dir.path() / "twin.sty").string(),
                                           (dir.path() / "GLOW.STY").string()};
  EXPECT_EQ(listedInFolder(), listed);
  loadSettings();
  EXPECT_EQ(StyleListReadAtStart(), (std::vector<std::string>{"TWIN", "GONE", "GLOW"}));
  FolderScans scans;
  EXPECT_EQ(StyleListFilePaths(StyleListReadAtStart(), folder, scans), listed);
  EXPECT_EQ(TheSettings().styleFiles[1], "<NULL>");
}

TEST_F(SettingsFilesTest, EditorFormReadStopsAtAComma) {
  dir.write("PLEDITOR.CFG", "edit -a, -b\r\n");
  rereadEditorFile();
  EXPECT_EQ(TheSettings().editorCommand, "edit -a");
}

TEST_F(SettingsFilesTest, ReReadOfAMissingFileRecreatesItAndRestarts) {
  struct Case {
    const char* name;
    void (*reread)();
    std::string defaults;
  };
  const Case cases[] = {
      {"PLACARDO.CFG", rereadBbsFile, kDefaultBbs},
      {"PLEDITOR.CFG", rereadEditorFile, kDefaultEditor},
      {"PLSTYLE.CFG", rereadStyleListForForm, DefaultStyleList()},
      {"PLSTYLE.CFG", rereadStyleListForGenerator, DefaultStyleList()},
      {"PLACARDO.CFN", rereadBannerFile, kDefaultBanner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(c.reread(), SettingsRecreated);
    EXPECT_EQ(dir.read(c.name), c.defaults);
    std::remove(c.name);
  }
  EXPECT_EQ(TheSettings().banner, "Hot Off The Keyboard!");
}

TEST_F(SettingsFilesTest, WritersReplaceTheirFilesCompletely) {
  dir.write("PLACARDO.CFN", "a much longer old banner line\r\nand footer\r\nand more\r\n");
  TheSettings().banner = "New";
  TheSettings().footer = "";
  writeBannerFile();
  EXPECT_EQ(dir.read("PLACARDO.CFN"), "New\r\n\r\n");
  TheSettings().styleFiles[3] = "DOUBLE";
  writeStyleListFile();  // never-loaded slots are written as <NULL>
  std::string expected = DefaultStyleList();
  expected.replace(3 * 10, 10, "\"DOUBLE\"\r\n");
  EXPECT_EQ(dir.read("PLSTYLE.CFG"), expected);
}

TEST_F(SettingsFilesTest, ADirectoryInPlaceOfAFileIsAnAccessFailure) {
  ::mkdir("PLACARDO.CFG", 0755);
  try {
    loadSettings();
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 75);
  }
}

}  // namespace
