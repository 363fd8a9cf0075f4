#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "picker_support.h"
#include "platform/files/dir_search.h"
#include "support/harness.h"
#include "toolkit/file_picker_chunk.h"
#include "toolkit/screen_image.h"

namespace {

// Placardo's window: rows 5-19, columns 5-22; names in column 8, rows 6-18;
// the arrows on row 18, ↑ in column 20 and ↓ in column 21.
constexpr int kArrowRow = 18;
constexpr int kUpColumn = 20;
constexpr int kDownColumn = 21;

struct Look {
  bool colours;
  int frame, title, names, highlight, busy;
};
constexpr Look kColour{true, 113, 127, 113, 94, 251};
constexpr Look kMonochrome{false, 112, 112, 112, 15, 240};

void UseLook(Harness& harness, const Look& look) {
  harness.backend().setColours(look.colours);
  VideoInit();
}

std::string Field(const std::string& name) { return NameField(name, 12); }

// count files NEWS001.TXT ... in the current directory; their fields as shown.
std::set<std::string> WriteNewsFiles(const TempDir& dir, int count) {
  std::set<std::string> fields;
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "NEWS%03d.TXT", i);
    dir.write(name, "x");
    std::snprintf(name, sizeof name, "news%03d.txt", i);
    fields.insert(Field(name));
  }
  return fields;
}

std::set<std::string> AsSet(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

bool ShowsUpArrow(const Screen& screen) { return Bytes(screen, kArrowRow, kUpColumn, 1) == "\x18"; }
bool ShowsDownArrow(const Screen& screen) { return Bytes(screen, kArrowRow, kDownColumn, 1) == "\x19"; }

}  // namespace

TEST(Picker, FiveFilesInLowerCaseWithoutArrows) {
  for (const Look& look : {kColour, kMonochrome}) {
    Harness harness;
    UseLook(harness, look);
    TempDir dir;
    const std::set<std::string> fields = WriteNewsFiles(dir, 5);
    dir.write(".hidden", "x");
    std::filesystem::create_directory("SUBDIR");
    RecordingBackend backend;
    const PickerRun run =
        RunPicker(backend, {.fileSpec = "  "}, {keys::Up, keys::End, keys::Down, keys::Enter});

    ASSERT_EQ(backend.shown.size(), 4u);
    const Screen& first = backend.shown[0];
    EXPECT_EQ(AsSet(ShownNames(first)), fields);
    EXPECT_EQ(ShownNames(first).size(), 5u);
    EXPECT_EQ(Bytes(first, 5, 5, 18), "\xDA\xC4\xC4\xC4\xC4 Files \xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(Bytes(first, 19, 5, 18), "\xC0" + std::string(16, '\xC4') + "\xD9");
    EXPECT_EQ(Attr(first, 5, 5), look.frame);
    EXPECT_EQ(Attr(first, 5, 10), look.title);
    EXPECT_EQ(Attr(first, 12, 6), look.frame);
    EXPECT_FALSE(ShowsUpArrow(first));
    EXPECT_FALSE(ShowsDownArrow(first));
    for (int col = 8; col < 20; ++col) {
      EXPECT_EQ(Attr(first, 6, col), look.highlight) << col;
      EXPECT_EQ(Attr(first, 7, col), look.names) << col;
    }
    // Up from the first and Down from the last entry stay put.
    EXPECT_EQ(HighlightedRow(backend.shown[1], look.highlight), 6);
    EXPECT_EQ(HighlightedRow(backend.shown[2], look.highlight), 10);
    EXPECT_EQ(HighlightedRow(backend.shown[3], look.highlight), 10);

    EXPECT_EQ(run.lastKey, keys::Enter);
    EXPECT_EQ(run.field, Bytes(first, 10, 8, 12));
    EXPECT_EQ(run.attributes, 0);
    std::string upper = run.field.substr(0, 11);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_EQ(run.entryName, upper);
    EXPECT_TRUE(harness.soundNames().empty());

    // The first frame shows the busy mark while the directory is read.
    ASSERT_FALSE(backend.frames.empty());
    EXPECT_EQ(Bytes(backend.frames[0], 6, 6, 8), " Wait...");
    EXPECT_EQ(Attr(backend.frames[0], 6, 6), look.busy);
  }
}

TEST(Picker, TwentyFilesPageWithPgDnAndPgUp) {
  Harness harness;
  UseLook(harness, kColour);
  TempDir dir;
  const std::set<std::string> fields = WriteNewsFiles(dir, 20);
  RecordingBackend backend;
  const PickerRun run =
      RunPicker(backend, {.fileSpec = "*.*"}, {keys::End, keys::PgDn, keys::PgUp, keys::Esc});

  ASSERT_EQ(backend.shown.size(), 4u);
  const std::vector<std::string> page1 = ShownNames(backend.shown[0]);
  const std::vector<std::string> page2 = ShownNames(backend.shown[2]);
  ASSERT_EQ(page1.size(), 13u);
  ASSERT_EQ(page2.size(), 7u);
  std::set<std::string> all = AsSet(page1);
  all.insert(page2.begin(), page2.end());
  EXPECT_EQ(all, fields);

  EXPECT_TRUE(ShowsDownArrow(backend.shown[0]));
  EXPECT_FALSE(ShowsUpArrow(backend.shown[0]));
  EXPECT_EQ(Attr(backend.shown[0], kArrowRow, kDownColumn), 113);
  EXPECT_TRUE(ShowsUpArrow(backend.shown[2]));
  EXPECT_FALSE(ShowsDownArrow(backend.shown[2]));
  // End selected the 13th entry; the second page has 7, so the 7th it is.
  EXPECT_EQ(HighlightedRow(backend.shown[1], 94), 18);
  EXPECT_EQ(HighlightedRow(backend.shown[2], 94), 12);
  EXPECT_EQ(ShownNames(backend.shown[3]), page1);
  EXPECT_EQ(HighlightedRow(backend.shown[3], 94), 12);

  // The arrow of the paging direction shows busy while the page changes.
  ASSERT_EQ(backend.frames.size(), 3u);
  EXPECT_EQ(Attr(backend.frames[1], kArrowRow, kDownColumn), 251);
  EXPECT_EQ(Bytes(backend.frames[1], kArrowRow, kDownColumn, 1), "\x19");
  EXPECT_EQ(Attr(backend.frames[2], kArrowRow, kUpColumn), 251);

  EXPECT_EQ(run.lastKey, keys::Esc);
  EXPECT_EQ(run.field, page1[6]);
}

TEST(Picker, PagingStopsAtTheChunkLimit) {
  Harness harness;
  TempDir dir;
  const std::set<std::string> fields = WriteNewsFiles(dir, 200);
  RecordingBackend backend;
  std::vector<KeyCode> script(12, keys::PgDn);
  script.push_back(keys::Esc);
  RunPicker(backend, {.fileSpec = ".\\"}, script);

  ASSERT_EQ(backend.shown.size(), 13u);
  std::set<std::string> seen;
  for (int page = 0; page < 12; ++page) {
    const std::vector<std::string> names = ShownNames(backend.shown[static_cast<std::size_t>(page)]);
    EXPECT_EQ(names.size(), 13u) << page;
    seen.insert(names.begin(), names.end());
  }
  EXPECT_EQ(seen.size(), 156u);
  EXPECT_TRUE(std::includes(fields.begin(), fields.end(), seen.begin(), seen.end()));
  // The twelfth page still offers more, but PgDn there changes nothing.
  EXPECT_TRUE(ShowsUpArrow(backend.shown[11]));
  EXPECT_TRUE(ShowsDownArrow(backend.shown[11]));
  EXPECT_EQ(backend.shown[12].cells(), backend.shown[11].cells());
  EXPECT_EQ(backend.frames.size(), 12u);
}

TEST(Picker, WithoutALimitPagingReadsTheNextChunkAndFindsItsWayBack) {
  Harness harness;
  TempDir dir;
  const std::set<std::string> fields = WriteNewsFiles(dir, 200);
  RecordingBackend backend;
  std::vector<KeyCode> script(15, keys::PgDn);
  script.insert(script.end(), 4, keys::PgUp);
  script.push_back(keys::Esc);
  RunPicker(backend, {.fileSpec = "*.txt", .chunkLimit = 0}, script);

  ASSERT_EQ(backend.shown.size(), 20u);
  std::vector<std::string> every;
  for (int page = 0; page < 16; ++page) {
    const std::vector<std::string> names = ShownNames(backend.shown[static_cast<std::size_t>(page)]);
    every.insert(every.end(), names.begin(), names.end());
  }
  EXPECT_EQ(every.size(), 200u);
  EXPECT_EQ(AsSet(every), fields);
  EXPECT_TRUE(ShowsUpArrow(backend.shown[12]));  // first page of the second chunk
  EXPECT_FALSE(ShowsDownArrow(backend.shown[15]));
  // Back over the chunk boundary: pages 13 and 12 as they were.
  EXPECT_EQ(backend.shown[18].cells(), backend.shown[12].cells());
  EXPECT_EQ(backend.shown[19].cells(), backend.shown[11].cells());
}

TEST(Picker, ANextChunkWithoutEntriesLeavesThePageAsItWas) {
  Harness harness;
  TempDir dir;
  dir.write("plain.txt", "x");
  RecordingBackend backend;
  // One entry a page and a chunk; directories only, "." left out: ".." fills
  // the first chunk, and the search still has the plain file, which the
  // next chunk then leaves out.
  const PickerRun run = RunPicker(backend,
                                  {.fileSpec = "",
                                   .searchAttributes = 16 | 64 | 128,
                                   .chunkLimit = 0,
                                   .height = 3,
                                   .width = 16,
                                   .chunkBytes = 12},
                                  {keys::PgDn, keys::PgDn, keys::Esc});
  ASSERT_EQ(backend.shown.size(), 3u);
  EXPECT_EQ(Bytes(backend.shown[0], 6, 7, 12), Field(".."));
  EXPECT_EQ(Bytes(backend.shown[0], 6, 19, 1), "\x19");
  EXPECT_EQ(Bytes(backend.shown[1], 6, 7, 12), Field(".."));
  EXPECT_EQ(Bytes(backend.shown[1], 6, 19, 1), " ");
  EXPECT_EQ(backend.shown[2].cells(), backend.shown[1].cells());
  EXPECT_EQ(run.entryName, "..");
}

TEST(Picker, ProblemsShowOneMessageThatEnterCannotTake) {
  struct Case {
    const char* mask;
    const char* message;
  };
  for (const Case& c : {Case{"nowhere\\*.*", "<Bad path>  "}, Case{"C:\\*.none", "<No file>   "},
                        Case{"empty/", "<No file>   "}}) {
    Harness harness;
    TempDir dir;
    std::filesystem::create_directory("empty");
    RecordingBackend backend;
    const PickerRun run =
        RunPicker(backend, {.fileSpec = c.mask}, {keys::Enter, keys::PgDn, keys::Down, keys::Esc});
    ASSERT_EQ(backend.shown.size(), 4u);
    for (const Screen& screen : backend.shown) {
      EXPECT_EQ(ShownNames(screen), std::vector<std::string>{c.message}) << c.mask;
      // Not highlighted: the message stays in the names colour.
      EXPECT_EQ(Attr(screen, 6, 8), 113) << c.mask;
      EXPECT_FALSE(ShowsUpArrow(screen) || ShowsDownArrow(screen)) << c.mask;
    }
    EXPECT_TRUE(harness.soundNames().empty()) << c.mask;
    EXPECT_EQ(run.field, c.message);
    EXPECT_EQ(run.entryName,
              std::string(c.message).substr(0, std::string(c.message).find_last_not_of(' ') + 1));
    EXPECT_EQ(run.lastKey, keys::Esc);
  }
}

TEST(Picker, AFolderThatCannotBeEnteredOffersOnlyItsFiles) {
  Harness harness;
  TempDir dir;
  MakeFolderThatCannotBeEntered("Locked");
  UnprivilegedUser nobody;
  if (!nobody.usable()) GTEST_SKIP() << "cannot drop privileges";
  RecordingBackend backend;
  const PickerRun run = RunPicker(backend, {.fileSpec = "Locked\\"}, {keys::Down, keys::Enter});
  ASSERT_EQ(backend.shown.size(), 2u);
  EXPECT_EQ(ShownNames(backend.shown[0]), std::vector<std::string>{Field("news.txt")});
  EXPECT_EQ(HighlightedRow(backend.shown[1], 94), 6);
  EXPECT_EQ(run.field, Field("news.txt"));
  EXPECT_EQ(run.entryName, "News.txt");
  EXPECT_EQ(run.lastKey, keys::Enter);
}

TEST(Picker, LeftAndRightOnOneColumnKeepTheSelection) {
  Harness harness;
  TempDir dir;
  WriteNewsFiles(dir, 5);
  RecordingBackend backend;
  RunPicker(backend, {}, {keys::Down, keys::Left, keys::Right, keys::Esc});
  EXPECT_EQ(HighlightedRow(backend.shown[1], 94), 7);
  EXPECT_EQ(HighlightedRow(backend.shown[2], 94), 7);
  EXPECT_EQ(HighlightedRow(backend.shown[3], 94), 7);
}

TEST(Picker, LeftAndRightWrapWithinARowOfSeveralColumns) {
  Harness harness;
  TempDir dir;
  WriteNewsFiles(dir, 5);
  // 5 x 42: three rows, two columns at screen columns 11 and 28.
  struct Step {
    KeyCode key;
    int entry;
  };
  const Step steps[] = {{keys::Right, 4}, {keys::Right, 1}, {keys::Left, 4},  {keys::Down, 5},
                        {keys::Right, 2}, {keys::Down, 3},  {keys::Right, 3}, {keys::Left, 3},
                        {keys::Home, 1},  {keys::End, 5},   {keys::Left, 2}};
  std::vector<KeyCode> script;
  for (const Step& step : steps) script.push_back(step.key);
  script.push_back(keys::Esc);
  RecordingBackend backend;
  RunPicker(backend, {.fileSpec = "", .top = 5, .left = 5, .height = 5, .width = 42}, script);
  ASSERT_EQ(backend.shown.size(), std::size(steps) + 1);
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const int entry = steps[i].entry;
    const int row = 6 + (entry - 1) % 3;
    const int col = entry <= 3 ? 11 : 28;
    EXPECT_EQ(Attr(backend.shown[i + 1], row, col), 94) << "step " << i;
    EXPECT_EQ(Attr(backend.shown[i + 1], row, col + 11), 94) << "step " << i;
  }
}

TEST(Picker, MasksMatchWithoutRegardToCaseInATypedPath) {
  Harness harness;
  TempDir dir;
  std::filesystem::create_directory("Bull");
  for (const char* name : {"A.TXT", "b.txt", "c.doc", "D.Txt"}) dir.write(std::string("Bull/") + name, "x");
  struct Case {
    const char* mask;
    std::set<std::string> shown;
  };
  const Case cases[] = {
      {"C:BULL\\*.TXT", {Field("a.txt"), Field("b.txt"), Field("d.txt")}},
      {" bull\\ ", {Field("a.txt"), Field("b.txt"), Field("c.doc"), Field("d.txt")}},
      {"bull/C.*", {Field("c.doc")}},
  };
  for (const Case& c : cases) {
    RecordingBackend backend;
    RunPicker(backend, {.fileSpec = c.mask}, {keys::Esc});
    EXPECT_EQ(AsSet(ShownNames(backend.shown[0])), c.shown) << c.mask;
  }
}

TEST(Picker, ALongNameIsCutOnScreenButReturnedWhole) {
  Harness harness;
  TempDir dir;
  dir.write("A_Very_Long_Bulletin.TXT", "x");
  RecordingBackend backend;
  const PickerRun run = RunPicker(backend, {}, {keys::Enter});
  EXPECT_EQ(ShownNames(backend.shown[0]), std::vector<std::string>{"a_very_long\xAF"});
  EXPECT_EQ(run.field, "a_very_long\xAF");
  EXPECT_EQ(run.entryName, "A_Very_Long_Bulletin.TXT");
}

TEST(Picker, NamesKeepEveryByte) {
  Harness harness;
  TempDir dir;
  dir.write(
      "a\x01"
      "b\xE9.TXT",
      "x");
  RecordingBackend backend;
  const PickerRun run = RunPicker(backend, {}, {keys::Enter});
  EXPECT_EQ(run.field,
            "a\x01"
            "b\xE9.txt    ");
  EXPECT_EQ(Bytes(backend.shown[0], 6, 8, 12), run.field);
}

TEST(Picker, DirectoriesComeFirstInUpperCaseAndEnterFollowsTheOptions) {
  Harness harness;
  TempDir dir;
  dir.write("Zed.txt", "x");
  std::filesystem::create_directory("Alpha");
  RecordingBackend backend;
  // Directories and files, "." left out; Enter takes directories only.
  const PickerRun run = RunPicker(backend, {.fileSpec = "", .searchAttributes = 16 | 128, .options = 2},
                                  {keys::End, keys::Enter, keys::Up, keys::Enter});
  EXPECT_EQ(ShownNames(backend.shown[0]),
            (std::vector<std::string>{Field(".."), Field("ALPHA"), Field("zed.txt")}));
  EXPECT_EQ(harness.soundNames(), std::vector<std::string>{"beep"});
  EXPECT_EQ(run.field, Field("ALPHA"));
  EXPECT_EQ(run.entryName, "Alpha");
  EXPECT_EQ(run.attributes & entry_bits::Directory, entry_bits::Directory);

  RecordingBackend onlyDirectories;
  RunPicker(onlyDirectories, {.fileSpec = "", .searchAttributes = 16 | 64}, {keys::Esc});
  EXPECT_EQ(ShownNames(onlyDirectories.shown[0]),
            (std::vector<std::string>{Field("."), Field(".."), Field("ALPHA")}));
}

TEST(Picker, PrintableKeysEndThePickerOnlyWhenAsked) {
  struct Case {
    int options;
    std::vector<KeyCode> keys;
  };
  for (const Case& c : {Case{128 | 1, {"x"}}, Case{1, {"x", keys::Esc}}}) {
    Harness harness;
    TempDir dir;
    dir.write("one.txt", "x");
    RecordingBackend backend;
    const PickerRun run = RunPicker(backend, {.fileSpec = "", .options = c.options}, c.keys);
    EXPECT_EQ(run.lastKey, c.keys.back());
    EXPECT_EQ(run.field, Field("one.txt"));
  }
}

TEST(Picker, TheTitleKeepsItsLastCharacters) {
  Harness harness;
  TempDir dir;
  RecordingBackend backend;
  RunPicker(backend, {.fileSpec = "", .title = "[ A Very Long Title ]"}, {keys::Esc});
  // 14 characters remain: one rule before them, one after.
  EXPECT_EQ(Bytes(backend.shown[0], 5, 5, 18), "\xDA\xC4y Long Title ]\xC4\xBF");
  EXPECT_EQ(Attr(backend.shown[0], 5, 7), 127);
  EXPECT_EQ(Attr(backend.shown[0], 5, 21), 113);
}

TEST(Picker, TheScreenUnderTheWindowComesBackOnEveryExit) {
  for (bool scriptRunsOut : {false, true}) {
    Harness harness;
    TempDir dir;
    WriteNewsFiles(dir, 20);
    for (int index = 0; index < kScreenCells; ++index)
      *TheScreen().cellAtIndex(index) =
          ScreenCell{static_cast<std::uint8_t>(index % 256), static_cast<std::uint8_t>(index % 199)};
    const Screen before = TheScreen();
    RecordingBackend backend;
    if (scriptRunsOut) {
      EXPECT_THROW(RunPicker(backend, {}, {keys::PgDn}), ScriptExhausted);
    } else {
      RunPicker(backend, {}, {keys::PgDn, keys::Down, keys::Esc});
    }
    EXPECT_NE(backend.shown[0].cells(), before.cells());
    EXPECT_EQ(TheScreen().cells(), before.cells()) << scriptRunsOut;
  }
}
