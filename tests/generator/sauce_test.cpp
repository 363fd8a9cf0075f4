// The SAUCE record at the end of an ANSI display, field by field as the
// SAUCE 00 layout places them, on a new display and on added ones.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "generator/external_styles.h"
#include "generator/sauce_record.h"
#include "generator_fixture.h"
#include "platform/process/failure.h"
#include "support/child_run.h"

namespace {

// A number as the record stores it: `size` bytes, least significant first.
std::string Little(unsigned long long value, std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

std::string Padded(const std::string& text, std::size_t size, char pad = ' ') {
  return text + std::string(size - text.size(), pad);
}

std::size_t LineEnds(const std::string& bytes) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

std::size_t Occurrences(const std::string& bytes, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++count;
  return count;
}

// The fields of a record of a display: offset, size and bytes.
struct Field {
  const char* name;
  std::size_t offset;
  std::string bytes;
};

std::vector<Field> ExpectedFields(const std::string& date, unsigned long long fileSize, unsigned long lines,
                                  unsigned char comments = 0) {
  return {
      {"ID", 0, "SAUCE"},
      {"Version", 5, "00"},
      {"Title", 7, Padded("Night Owl BBS", 35)},
      {"Author", 42, Padded("Joe Sysop", 20)},
      {"Group", 62, Padded("Night Owl BBS", 20)},
      {"Date", 82, date},
      {"FileSize", 90, Little(fileSize, 4)},
      {"DataType", 94, std::string(1, '\x01')},  // Character
      {"FileType", 95, std::string(1, '\x01')},  // ANSi
      {"TInfo1", 96, Little(80, 2)},             // width
      {"TInfo2", 98, Little(lines, 2)},          // lines
      {"TInfo3", 100, Little(0, 2)},
      {"TInfo4", 102, Little(0, 2)},
      {"Comments", 104, std::string(1, static_cast<char>(comments))},
      {"TFlags", 105, std::string(1, '\0')},         // blink, spacing and aspect left as they are
      {"TInfoS", 106, Padded("IBM VGA", 22, '\0')},  // the font
  };
}

void ExpectRecord(const std::string& record, const std::vector<Field>& fields) {
  ASSERT_EQ(record.size(), 128u);
  std::size_t covered = 0;
  for (const Field& field : fields) {
    EXPECT_EQ(record.substr(field.offset, field.bytes.size()), field.bytes) << field.name;
    covered += field.bytes.size();
  }
  EXPECT_EQ(covered, 128u);
}

class SauceTest : public GeneratorTest {
 protected:
  SauceTest() {
    settings.bbsName = "Night Owl BBS";
    settings.sysopName = "Joe Sysop";
    dir.write("BULL.TXT", "first\r\nsecond\r\n");
  }
  void generate(WriteMode mode, std::optional<CalendarDate> date,
                const DisplayStyle& style = InternalStyle{4}) {
    DisplayRequest asked = request(style, mode);
    asked.sauceDate = date;
    const DisplayJob display = job(asked);
    settings.bbsName = display.look.bbsName;
    state = MakeDisplay(display).state;
  }
  // The ANSI file as display bytes, the end-of-file mark and the record.
  struct Parts {
    std::string display;
    char mark = 0;
    std::string record;
  };
  Parts parts() const {
    const std::string file = ansi();
    if (file.size() < 129) return {file, 0, ""};
    return {file.substr(0, file.size() - 129), file[file.size() - 129], file.substr(file.size() - 128)};
  }
};

TEST_F(SauceTest, ANewDisplayEndsWithTheRecord) {
  generate(WriteMode::New, CalendarDate{2024, 5, 4});
  const Parts file = parts();
  EXPECT_EQ(file.mark, '\x1a');
  ExpectRecord(file.record, ExpectedFields("20240504", file.display.size(), LineEnds(file.display)));
  EXPECT_EQ(file.display.substr(file.display.size() - 2), "\r\n");
  // MONO and TEXT never get one.
  EXPECT_EQ(mono().find('\x1a'), std::string::npos);
  EXPECT_EQ(text().find('\x1a'), std::string::npos);
}

TEST_F(SauceTest, WithoutSauceNothingFollowsTheDisplay) {
  generate(WriteMode::New, std::nullopt);
  EXPECT_EQ(ansi().find('\x1a'), std::string::npos);
  EXPECT_EQ(ansi().substr(ansi().size() - 2), "\r\n");
}

TEST_F(SauceTest, AnAddedDisplayGoesBeforeTheRecordWhichFollowsItUpdated) {
  for (const bool sauceAgain : {true, false}) {
    SCOPED_TRACE(sauceAgain ? "with --sauce" : "without");
    generate(WriteMode::New, CalendarDate{2024, 5, 4});
    const Parts first = parts();
    generate(WriteMode::Added, sauceAgain ? std::optional(CalendarDate{2025, 1, 31}) : std::nullopt);
    const Parts both = parts();
    ASSERT_GT(both.display.size(), first.display.size());
    // The first display as it was, the added one right after it.
    EXPECT_EQ(both.display.substr(0, first.display.size()), first.display);
    EXPECT_EQ(Occurrences(ansi(), "SAUCE00"), 1u);
    EXPECT_EQ(Occurrences(ansi(), "\x1a"), 1u);
    EXPECT_EQ(both.mark, '\x1a');
    // Only the size and the lines change: the record still tells when the
    // file was made.
    ExpectRecord(both.record, ExpectedFields("20240504", both.display.size(), LineEnds(both.display)));
  }
}

TEST_F(SauceTest, AnAddedDisplayOntoAFileWithoutRecordCountsAllItsLines) {
  dir.write("OUT.ANS", "an old display\r\nof two lines\r\n");
  generate(WriteMode::Added, CalendarDate{2023, 12, 1});
  const Parts file = parts();
  EXPECT_EQ(file.display.substr(0, 30), "an old display\r\nof two lines\r\n");
  ExpectRecord(file.record, ExpectedFields("20231201", file.display.size(), LineEnds(file.display)));
}

TEST_F(SauceTest, ARecordWithCommentsKeepsThemAndOnlyItsSizeAndLinesChange) {
  // A record of another program: a comment line, an ANSiMation's screen
  // height in TInfo2, the non-blink flag and a font of its own.
  std::string record = MakeSauceRecord(SauceFields{"Art", "Someone", "Group", CalendarDate{1996, 8, 31}}, 14, 25);
  record[95] = 2;  // ANSiMation: TInfo2 is the screen height
  record[104] = 1;
  record[105] = 1;
  const std::string comments = "COMNT" + Padded("a comment line", 64);
  dir.write("OUT.ANS", "old art\r\nmore\r\n\x1a" + comments + record);
  generate(WriteMode::Added, std::nullopt);
  const std::string file = ansi();
  const std::size_t tail = 1 + comments.size() + 128;
  const std::string display = file.substr(0, file.size() - tail);
  EXPECT_EQ(display.substr(0, 15), "old art\r\nmore\r\n");
  EXPECT_EQ(file.substr(display.size()), "\x1a" + comments + file.substr(file.size() - 128));
  std::string expected = record;
  expected.replace(90, 4, Little(display.size(), 4));
  EXPECT_EQ(file.substr(file.size() - 128), expected);

  // A character file that tells its lines gets the added ones counted.
  record[95] = 1;
  record[104] = 0;
  dir.write("OUT.ANS", "old art\r\nmore\r\n\x1a" + record);
  generate(WriteMode::Added, std::nullopt);
  const Parts added = parts();
  EXPECT_EQ(added.record.substr(98, 2), Little(25 + LineEnds(added.display) - 2, 2));
  EXPECT_EQ(added.record.substr(90, 4), Little(added.display.size(), 4));
}

TEST_F(SauceTest, AnExternalStyleHasItsRecordToo) {
  dir.write("ONE.STY", "1\r\n\"T\"\r\n\"L\"\r\n\"R\"\r\n\"B\"\r\n\"C\"\r\n");
  generate(WriteMode::New, CalendarDate{2024, 5, 4}, ReadStyleFile((dir.path() / "ONE.STY").string()));
  const Parts file = parts();
  ExpectRecord(file.record, ExpectedFields("20240504", file.display.size(), LineEnds(file.display)));
  EXPECT_FALSE(dir.exists("OUT.MON"));
}

class Stopper : public GenerationObserver {
 public:
  bool lineWritten(long) override { return false; }
};

TEST_F(SauceTest, AFailedAddedDisplayLeavesTheFileAndItsRecordAsTheyWere) {
  // Also when the file has another link and is written in place.
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "written in place" : "replaced");
    std::filesystem::remove(dir.path() / "LINK.ANS");
    generate(WriteMode::New, CalendarDate{2024, 5, 4});
    const std::string before = ansi();
    if (linked) std::filesystem::create_hard_link(dir.path() / "OUT.ANS", dir.path() / "LINK.ANS");
    Stopper stopper;
    DisplayJob display = job(InternalStyle{4}, WriteMode::Added);
    EXPECT_THROW(MakeDisplay(display, stopper), GenerationStopped);
    EXPECT_EQ(ansi(), before);
    // The same done whole: one record at the end, in both names.
    MakeDisplay(display);
    EXPECT_EQ(Occurrences(ansi(), "SAUCE00"), 1u);
    EXPECT_EQ(ansi().substr(0, before.size() - 129), before.substr(0, before.size() - 129));
    if (linked) {
      EXPECT_EQ(dir.read("LINK.ANS"), ansi());
    }
  }
}

// The old file is read for its record and its lines; one this user may
// write but not read is a failure that names it, not a record that misses
// the tail or the lines (root reads every file: the writer is nobody then).
TEST_F(SauceTest, AnAddedDisplayOntoAFileItCannotReadFailsNamingItAndChangesNothing) {
  constexpr uid_t kNobody = 65534;
  generate(WriteMode::New, std::nullopt);
  const std::string oldAnsi = ansi();
  const std::string oldMono = mono();
  if (::geteuid() == 0) {
    ::chmod(dir.path().c_str(), 0777);
    for (const char* name : {"OUT.ANS", "OUT.MON", "OUT.TXT"})
      ::chown((dir.path() / name).c_str(), kNobody, kNobody);
  }
  ::chmod((dir.path() / "OUT.ANS").c_str(), 0200);
  DisplayRequest asked = request(InternalStyle{4}, WriteMode::Added);
  asked.sauceDate = CalendarDate{2024, 5, 4};
  const DisplayJob display = job(asked);
  const ChildEnd end = RunInChild(
      [&] {
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return 98;
        try {
          MakeDisplay(display);
          return 0;
        } catch (const Failure& failure) {
          return failure.path() == display.paths.ansi ? failure.number() : 97;
        }
      },
      10000);
  ::chmod((dir.path() / "OUT.ANS").c_str(), 0644);
  EXPECT_EQ(end.status, 75);
  EXPECT_EQ(ansi(), oldAnsi);
  EXPECT_EQ(mono(), oldMono);
}

TEST(SauceRecord, LongNamesAreCutAndBigFilesHaveNoSize) {
  const std::string record = MakeSauceRecord(
      SauceFields{std::string(40, 't'), std::string(25, 'a'), std::string(30, 'g'), {2024, 12, 9}},
      5000000000ULL, 70000);
  EXPECT_EQ(record.substr(7, 35), std::string(35, 't'));
  EXPECT_EQ(record.substr(42, 20), std::string(20, 'a'));
  EXPECT_EQ(record.substr(62, 20), std::string(20, 'g'));
  EXPECT_EQ(record.substr(82, 8), "20241209");
  EXPECT_EQ(record.substr(90, 4), Little(0, 4));  // 4 GiB or more: not told
  EXPECT_EQ(record.substr(98, 2), Little(65535, 2));
}

TEST(SauceRecord, OnlyARecordAtTheVeryEndCounts) {
  const std::string record = MakeSauceRecord(SauceFields{"T", "A", "G", {2024, 1, 2}}, 4, 1);
  EXPECT_FALSE(FindSauceTail("display", 7));
  EXPECT_FALSE(FindSauceTail(record + "more", record.size() + 4));
  const std::optional<SauceTail> tail = FindSauceTail("text" + record, 4 + 128);
  ASSERT_TRUE(tail);
  EXPECT_EQ(tail->dataLength, 4u);  // no Ctrl-Z before it: the record alone is cut
  EXPECT_EQ(tail->comments, "");
  // A comment block counts only where the record says, starting with COMNT.
  std::string withComments = record;
  withComments[104] = 1;
  const std::string block = "COMNT" + std::string(64, 'c');
  const std::optional<SauceTail> commented = FindSauceTail("x\x1a" + block + withComments, 2 + 69 + 128);
  ASSERT_TRUE(commented);
  EXPECT_EQ(commented->dataLength, 1u);
  EXPECT_EQ(commented->comments, block);
  const std::optional<SauceTail> wrongBlock =
      FindSauceTail("x\x1a" + std::string(69, 'c') + withComments, 2 + 69 + 128);
  ASSERT_TRUE(wrongBlock);
  EXPECT_EQ(wrongBlock->dataLength, 2u + 69u);
}

}  // namespace
