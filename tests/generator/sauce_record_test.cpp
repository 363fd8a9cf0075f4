// The SAUCE record at the end of a display file, its comment block, and the
// part of the file a viewer shows.

#include "generator/sauce_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A character field of `size` bytes: the text, then the padding.
std::string Field(const std::string& text, std::size_t size, char padding = ' ') {
  return text + std::string(size - text.size(), padding);
}

// A record as an ANSI editor writes it, field by field.
std::string Record(const std::string& title, unsigned comments, unsigned char flags, char padding = ' ') {
  std::string record = "SAUCE00";
  record += Field(title, 35, padding);
  record += Field("Sam Sysop", 20, padding);
  record += Field("Night Owl", 20, padding);
  record += "19941231";
  record += std::string("\x34\x12\x00\x00", 4);  // FileSize 0x1234
  record += '\x01';                              // DataType: character
  record += '\x01';                              // FileType: ANSi
  record += std::string("\x50\x00\x19\x00\x00\x00\x00\x00", 8);  // 80 x 25
  record += static_cast<char>(comments);
  record += static_cast<char>(flags);
  record += Field("IBM VGA", 22, '\0');
  return record;
}

}  // namespace

TEST(SauceRecord, EveryFieldOfARecordWithItsComments) {
  const std::string display = "\x1b[2J\r\nNews\r\n";
  const std::string comments = "COMNT" + Field("First comment line", 64) + Field("Second", 64);
  const std::string file = display + "\x1a" + comments + Record("Weekly Bulletin", 2, 0x05);
  ASSERT_EQ(Record("", 0, 0).size(), kSauceRecordSize);

  const std::optional<SauceRecord> record = ReadSauceRecord(file);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->title, "Weekly Bulletin");
  EXPECT_EQ(record->author, "Sam Sysop");
  EXPECT_EQ(record->group, "Night Owl");
  EXPECT_EQ(record->date, "19941231");
  EXPECT_EQ(record->fileSize, 0x1234u);
  EXPECT_EQ(record->dataType, 1);
  EXPECT_EQ(record->fileType, 1);
  EXPECT_EQ(record->tInfo1, 80);
  EXPECT_EQ(record->tInfo2, 25);
  EXPECT_EQ(record->comments, 2);
  EXPECT_EQ(record->flags, 0x05);
  EXPECT_EQ(record->fontName, "IBM VGA");
  EXPECT_EQ(record->commentLines, (std::vector<std::string>{"First comment line", "Second"}));
  EXPECT_EQ(ShownPart(file), display);
}

TEST(SauceRecord, FilesWithoutARecordOrWithAnOddOne) {
  EXPECT_FALSE(ReadSauceRecord("").has_value());
  EXPECT_FALSE(ReadSauceRecord("News\r\n").has_value());
  EXPECT_FALSE(ReadSauceRecord(std::string(200, 'x')).has_value());
  EXPECT_FALSE(ReadSauceRecord("SAUCE00" + std::string(121, ' ') + "x").has_value()) << "not at the end";
  std::string otherVersion = Record("T", 0, 0);
  otherVersion[6] = '1';
  EXPECT_FALSE(ReadSauceRecord(otherVersion).has_value());

  // Comments announced but no "COMNT" before the record, or more of them
  // than the file holds: the record stands, without comment lines.
  const auto missing = ReadSauceRecord("\x1a" + std::string(64, 'c') + Record("T", 1, 0));
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->comments, 1);
  EXPECT_TRUE(missing->commentLines.empty());
  const auto tooMany = ReadSauceRecord(Record("T", 200, 0));
  ASSERT_TRUE(tooMany.has_value());
  EXPECT_TRUE(tooMany->commentLines.empty());

  // Fields padded with NULs, and a title that fills its field.
  const auto nulPadded = ReadSauceRecord(Record("Title", 0, 0, '\0'));
  ASSERT_TRUE(nulPadded.has_value());
  EXPECT_EQ(nulPadded->title, "Title");
  EXPECT_EQ(nulPadded->author, "Sam Sysop");
  EXPECT_EQ(ReadSauceRecord(Record(std::string(35, 'T'), 0, 0))->title, std::string(35, 'T'));
}

TEST(SauceRecord, LetterSpacingOfTheFlags) {
  const struct {
    unsigned char flags;
    int spacing;
  } cases[] = {{0x00, 0}, {0x02, 8}, {0x04, 9}, {0x06, 0}, {0x05, 9}, {0x1B, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(ReadSauceRecord(Record("", 0, c.flags))->letterSpacing(), c.spacing) << int{c.flags};
  }
}

TEST(SauceRecord, TheShownPartEndsAtTheFirstCtrlZ) {
  EXPECT_EQ(ShownPart(""), "");
  EXPECT_EQ(ShownPart("abc"), "abc");
  EXPECT_EQ(ShownPart("abc\x1a"), "abc");
  EXPECT_EQ(ShownPart("\x1a" "abc"), "");
  EXPECT_EQ(ShownPart("ab\x1a" "c\x1a" "d"), "ab");
}
