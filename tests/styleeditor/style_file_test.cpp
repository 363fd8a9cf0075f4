#include "styleeditor/style_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process/failure.h"
#include "styleeditor/borduro_run.h"
#include "styleeditor/replace_file.h"
#include "styleeditor/style_draft.h"
#include "styleeditor_samples.h"
#include "support/harness.h"

namespace {

ElementColour colour(int fg, int bg, const std::string& sequence) { return {fg, bg, sequence}; }

void setFrame(StyleDraft& draft, int frame, const std::vector<std::string>& entries,
              const ElementColour& paint = {}) {
  for (std::size_t e = 0; e < entries.size(); ++e) {
    draft.frames[static_cast<std::size_t>(frame - 1)].elements[e] = {entries[e], paint};
  }
}

std::vector<std::string> lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    out.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
  return out;
}

StyleDraft doubleStyle() {
  StyleDraft draft;
  draft.name = "DOUBLE";
  draft.frameCount = 1;
  setFrame(draft, 1, {"201", "187", "205", "205", "186", "186", "200", "188"},
           colour(15, 1, kWhiteBoldOnBlue));
  draft.textColour = colour(14, 1, kYellowBoldOnBlue);
  return draft;
}

}  // namespace

TEST(StyleFile, WorkedExampleDoubleIsWrittenByteForByte) {
  TempDir dir;
  WriteStyleFile(doubleStyle());
  std::string written = dir.read("DOUBLE.STY");
  EXPECT_EQ(written, DoubleStyleFile()) << FirstDifference(DoubleStyleFile(), written);
}

TEST(StyleFile, FiveFramesGiveTwentyTwoLinesWithTheTextColourOnLineSix) {
  StyleDraft draft;
  draft.frameCount = 5;
  for (int k = 1; k <= 5; ++k) {
    std::string c = std::to_string(100 + k);  // corners
    std::string top = std::to_string(110 + k);
    std::string bottom = std::to_string(120 + k);
    setFrame(draft, k, {c, c, top, bottom, "179", "186", c, c});
  }
  draft.textColour = colour(14, 1, kYellowBoldOnBlue);
  std::vector<std::string> file = lines(StyleFileBytes(draft));
  ASSERT_EQ(file.size(), 22u);
  EXPECT_EQ(file[0], "5");
  EXPECT_EQ(file[5], quotedField(kYellowBoldOnBlue));
  for (int k = 1; k <= 5; ++k) {
    std::size_t first = k == 1 ? 1 : static_cast<std::size_t>(6 + 4 * (k - 2));
    std::string corner(1, static_cast<char>(100 + k));
    std::string topRun(static_cast<std::size_t>(79 - 2 * k), static_cast<char>(110 + k));
    std::string bottomRun(static_cast<std::size_t>(79 - 2 * k), static_cast<char>(120 + k));
    EXPECT_EQ(file[first], quotedField(corner + topRun + corner)) << "frame " << k;
    EXPECT_EQ(file[first + 1], quotedField("\xB3")) << "frame " << k;
    EXPECT_EQ(file[first + 2], quotedField("\xBA")) << "frame " << k;
    EXPECT_EQ(file[first + 3], quotedField(corner + bottomRun + corner)) << "frame " << k;
  }
}

TEST(StyleFile, UncolouredEmptyEntriesGiveZeroBytesAndAnEmptyTextColour) {
  StyleDraft draft;
  draft.frameCount = 1;
  std::string nul(1, '\0');
  std::vector<std::string> file = lines(StyleFileBytes(draft));
  ASSERT_EQ(file.size(), 6u);
  EXPECT_EQ(file[1], quotedField(nul + std::string(77, '\0') + nul));
  EXPECT_EQ(file[2], quotedField(nul));
  EXPECT_EQ(file[4], quotedField(nul + std::string(77, '\0') + nul));
  EXPECT_EQ(file[5], "\"\"");
}

TEST(StyleFile, HalvesGoToTheEvenNeighbour) {
  StyleDraft draft;
  draft.frameCount = 1;
  setFrame(draft, 1, {"1.5", "2.5", " 65", "X", "3.5", "0.4", "66.6", ""});
  std::vector<std::string> file = lines(StyleFileBytes(draft));
  EXPECT_EQ(file[1], quotedField("\x02" + std::string(77, 'A') + "\x02"));
  EXPECT_EQ(file[2], quotedField("\x04"));
  EXPECT_EQ(file[3], quotedField(std::string(1, '\0')));
  EXPECT_EQ(file[4], quotedField("C" + std::string(77, '\0') + std::string(1, '\0')));
}

TEST(StyleFile, ColourStandsOnceBeforeTheRunAndBeforeEachCorner) {
  StyleDraft draft;
  draft.frameCount = 1;
  setFrame(draft, 1, {"65", "66", "67", "68", "69", "70", "71", "72"});
  draft.frames[0].elements[TopLine].colour = colour(15, 1, kWhiteBoldOnBlue);
  draft.frames[0].elements[TopRightCorner].colour = colour(14, 1, kYellowBoldOnBlue);
  std::vector<std::string> file = lines(StyleFileBytes(draft));
  EXPECT_EQ(file[1],
            quotedField("A" + kWhiteBoldOnBlue + std::string(77, 'C') + kYellowBoldOnBlue + "B"));
}

TEST(StyleFile, SecondSaveHasRunsOfTheSameLength) {
  TempDir dir;
  StyleDraft draft = doubleStyle();
  WriteStyleFile(draft);
  draft.name = "AGAIN";
  WriteStyleFile(draft);
  EXPECT_EQ(dir.read("AGAIN.STY"), DoubleStyleFile());
}

TEST(StyleFile, ExistingFileOfTheSameNameIsReplacedWhateverItsCase) {
  TempDir dir;
  dir.write("double.sty", "old contents that are longer than nothing");
  WriteStyleFile(doubleStyle());
  EXPECT_EQ(dir.read("double.sty"), DoubleStyleFile());
  EXPECT_FALSE(dir.exists("DOUBLE.STY"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(StyleFile, NameWithAPathSeparatorIsRefusedAndNothingIsLeft) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "SUB");
  for (const char* name : {"SUB/X", "SUB\\X"}) {
    StyleDraft draft = doubleStyle();
    draft.name = name;
    try {
      WriteStyleFile(draft);
      ADD_FAILURE() << name << " was written";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), 76) << name;
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "SUB"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(StyleFile, FullDeviceIsReportedAsDiskFull) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  std::filesystem::create_symlink("/dev/full", dir.path() / "FULL.STY");
  StyleDraft draft = doubleStyle();
  draft.name = "FULL";
  try {
    WriteStyleFile(draft);
    ADD_FAILURE() << "a full device took the style";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 61);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(StyleFile, DirectoryInTheWayIsAnAccessError) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "BOX.STY");
  StyleDraft draft = doubleStyle();
  draft.name = "BOX";
  try {
    WriteStyleFile(draft);
    ADD_FAILURE() << "written over a directory";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 75);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "BOX.STY"));
}

TEST(EntryNumber, ReadsADecimalFromTheStartRoundingHalvesToEven) {
  struct Case {
    const char* entry;
    long number;
  };
  const Case cases[] = {
      {"", 0},     {"   ", 0}, {"ABC", 0}, {"201", 201}, {" 12", 12}, {"7X", 7},
      {"1.5", 2},  {"2.5", 2}, {"3.5", 4}, {"0.5", 0},   {".5", 0},   {".6", 1},
      {"2.51", 3}, {"1.4", 1}, {"-1", -1}, {"-.5", 0},   {"+9", 9},   {"999", 999},
      {"1 2", 1},  {"-", 0},   {".", 0},   {"12.", 12},
  };
  for (const Case& c : cases) EXPECT_EQ(EntryNumber(c.entry), c.number) << '"' << c.entry << '"';
}

TEST(EntryNumber, OnlyCharactersThatAQuotedFieldCanHoldAreStorable) {
  EXPECT_EQ(StorableCharacter(""), 0);
  EXPECT_EQ(StorableCharacter("255"), 255);
  EXPECT_EQ(StorableCharacter("33"), 33);
  EXPECT_EQ(StorableCharacter("35"), 35);
  for (const char* refused : {"256", "999", "-1", "34", "33.6", "-9"}) {
    EXPECT_FALSE(StorableCharacter(refused).has_value()) << refused;
  }
}

TEST(StyleDraftState, ClearCharactersKeepsNameAndColours) {
  ResetBorduroRun();
  StyleDraft& draft = TheStyleDraft();
  draft = doubleStyle();
  clearCharacters();
  EXPECT_EQ(draft.name, "DOUBLE");
  for (const FrameDef& frame : draft.frames) {
    for (const FrameElementDef& element : frame.elements) EXPECT_TRUE(element.entry.empty());
  }
  EXPECT_EQ(draft.frames[0].elements[TopLine].colour.sequence, kWhiteBoldOnBlue);
  EXPECT_EQ(draft.textColour.sequence, kYellowBoldOnBlue);
  ResetBorduroRun();
}
