#include "generator/sauce_writer.h"

#include <algorithm>

namespace {

constexpr std::size_t kTitle = 7;
constexpr std::size_t kAuthor = 42;
constexpr std::size_t kGroup = 62;
constexpr std::size_t kDate = 82;
constexpr std::size_t kFileSize = 90;
constexpr std::size_t kDataType = 94;
constexpr std::size_t kFileType = 95;
constexpr std::size_t kTInfo1 = 96;
constexpr std::size_t kTInfo2 = 98;
constexpr std::size_t kComments = 104;
constexpr std::size_t kTFlags = 105;
constexpr std::size_t kTInfoS = 106;
constexpr std::size_t kCommentLine = 64;
constexpr std::string_view kCommentId = "COMNT";

constexpr unsigned char kCharacter = 1;
constexpr unsigned char kAnsi = 1;

void PutText(std::string& record, std::size_t at, std::size_t size, std::string_view text) {
  text = text.substr(0, size);
  record.replace(at, text.size(), text);
}

void PutNumber(std::string& record, std::size_t at, std::size_t size, unsigned long long value) {
  for (std::size_t i = 0; i < size; ++i) record[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

unsigned long long NumberAt(std::string_view record, std::size_t at, std::size_t size) {
  unsigned long long value = 0;
  for (std::size_t i = size; i > 0; --i) value = value << 8 | static_cast<unsigned char>(record[at + i - 1]);
  return value;
}

// A size that does not fit the field is told as 0, "not given".
unsigned long long FileSizeField(unsigned long long fileSize) {
  return fileSize > 0xFFFFFFFFULL ? 0 : fileSize;
}

std::string Digits(int value, std::size_t width) {
  std::string digits = std::to_string(std::clamp(value, 0, width == 4 ? 9999 : 99));
  return std::string(width - std::min(width, digits.size()), '0') + digits;
}

}  // namespace

std::string SauceRecord(const SauceFields& fields, unsigned long long fileSize, unsigned long lines) {
  // Text fields are blanks when unused, the numbers and TInfoS zero.
  std::string record(kSauceRecordLength, '\0');
  record.replace(0, kDate + 8, kDate + 8, ' ');
  PutText(record, 0, 7, "SAUCE00");
  PutText(record, kTitle, 35, fields.title);
  PutText(record, kAuthor, 20, fields.author);
  PutText(record, kGroup, 20, fields.group);
  PutText(record, kDate, 8,
          Digits(fields.date.year, 4) + Digits(fields.date.month, 2) + Digits(fields.date.day, 2));
  PutNumber(record, kFileSize, 4, FileSizeField(fileSize));
  record[kDataType] = static_cast<char>(kCharacter);
  record[kFileType] = static_cast<char>(kAnsi);
  PutNumber(record, kTInfo1, 2, 80);
  PutNumber(record, kTInfo2, 2, std::min(lines, 0xFFFFUL));
  record[kComments] = 0;
  record[kTFlags] = 0;
  PutText(record, kTInfoS, 22, "IBM VGA");
  return record;
}

std::optional<SauceTail> FindSauceTail(std::string_view end, unsigned long long fileSize) {
  if (end.size() < kSauceRecordLength || end.size() > fileSize) return std::nullopt;
  const std::string_view record = end.substr(end.size() - kSauceRecordLength);
  if (record.substr(0, 7) != "SAUCE00") return std::nullopt;
  SauceTail tail;
  tail.record = std::string(record);
  std::size_t start = end.size() - kSauceRecordLength;  // of the tail, in `end`
  const std::size_t lines = static_cast<unsigned char>(record[kComments]);
  const std::size_t block = kCommentId.size() + lines * kCommentLine;
  if (lines > 0 && block <= start && end.substr(start - block, kCommentId.size()) == kCommentId) {
    start -= block;
    tail.comments = std::string(end.substr(start, block));
  }
  if (start > 0 && end[start - 1] == kEndOfFileMark) --start;
  tail.dataLength = fileSize - (end.size() - start);
  return tail;
}

std::string UpdatedSauceRecord(std::string record, unsigned long long fileSize, unsigned long addedLines) {
  PutNumber(record, kFileSize, 4, FileSizeField(fileSize));
  const auto dataType = static_cast<unsigned char>(record[kDataType]);
  const auto fileType = static_cast<unsigned char>(record[kFileType]);
  // ASCII, ANSi, PCBoard, Avatar and TundraDraw files tell their lines
  // there (0: not told); an ANSiMation tells its screen height.
  const bool tellsLines = dataType == kCharacter &&
                          (fileType == 0 || fileType == 1 || fileType == 4 || fileType == 5 || fileType == 8);
  const unsigned long long lines = NumberAt(record, kTInfo2, 2);
  if (tellsLines && lines > 0) PutNumber(record, kTInfo2, 2, std::min(lines + addedLines, 0xFFFFULL));
  return record;
}
