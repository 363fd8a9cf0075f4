#include "generator/sauce_record.h"

#include <algorithm>

namespace {

using namespace sauce_field;

std::uint8_t byteAt(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

std::uint16_t wordAt(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(byteAt(bytes, at) | byteAt(bytes, at + 1) << 8);
}

std::uint32_t longAt(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(wordAt(bytes, at)) | static_cast<std::uint32_t>(wordAt(bytes, at + 2))
                                                             << 16;
}

// A character field without the blanks and NULs that pad it. Writers that
// end the text with a NUL leave whatever follows it; it is not text.
std::string characterField(std::string_view bytes, std::size_t at, std::size_t size) {
  std::string_view field = bytes.substr(at, size);
  field = field.substr(0, field.find('\0'));
  const std::size_t last = field.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view() : field.substr(0, last + 1));
}

constexpr unsigned char kCharacter = 1;
constexpr unsigned char kAnsi = 1;

void PutText(std::string& record, std::size_t at, std::size_t size, std::string_view text) {
  text = text.substr(0, size);
  record.replace(at, text.size(), text);
}

void PutNumber(std::string& record, std::size_t at, std::size_t size, unsigned long long value) {
  for (std::size_t i = 0; i < size; ++i) record[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Where the record that ends `file` begins, and where its comment block
// does: the block is there when the record counts comment lines, they fit
// before it and begin with "COMNT"; otherwise it is where the record is.
// Nothing when the file ends with no record.
struct TailPlace {
  std::size_t record = 0;
  std::size_t comments = 0;
};
std::optional<TailPlace> TailPlaceOf(std::string_view file) {
  if (file.size() < kSauceRecordSize) return std::nullopt;
  const std::size_t record = file.size() - kSauceRecordSize;
  if (file.substr(record, kSauceId.size()) != kSauceId) return std::nullopt;
  TailPlace place{record, record};
  const std::size_t lines = byteAt(file, place.record + kComments);
  const std::size_t block = kSauceCommentId.size() + lines * kSauceCommentLineSize;
  if (lines > 0 && block <= place.record &&
      file.substr(place.record - block, kSauceCommentId.size()) == kSauceCommentId) {
    place.comments = place.record - block;
  }
  return place;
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

int SauceRecord::letterSpacing() const {
  switch ((flags >> 1) & 3) {
    case 1:
      return 8;
    case 2:
      return 9;
    default:
      return 0;
  }
}

PageLook PageLookOf(const std::optional<SauceRecord>& record) {
  PageLook look;
  if (!record) return look;
  // TInfo1 is the width of character data of the types ASCII, ANSi and
  // ANSiMation (file types 0-2).
  constexpr std::uint8_t kCharacterData = 1;
  if (record->dataType == kCharacterData && record->fileType <= 2 && record->tInfo1 != 0) {
    look.columns = record->tInfo1;
  }
  look.iceColours = (record->flags & 1) != 0;
  if (record->letterSpacing() == 9) look.letterWidth = 9;
  return look;
}

std::optional<SauceRecord> ReadSauceRecord(std::string_view file) {
  const std::optional<TailPlace> place = TailPlaceOf(file);
  if (!place) return std::nullopt;
  const std::string_view bytes = file.substr(place->record);
  SauceRecord record;
  record.title = characterField(bytes, sauce_field::kTitle, 35);
  record.author = characterField(bytes, sauce_field::kAuthor, 20);
  record.group = characterField(bytes, sauce_field::kGroup, 20);
  record.date = characterField(bytes, sauce_field::kDate, 8);
  record.fileSize = longAt(bytes, sauce_field::kFileSize);
  record.dataType = byteAt(bytes, sauce_field::kDataType);
  record.fileType = byteAt(bytes, sauce_field::kFileType);
  record.tInfo1 = wordAt(bytes, sauce_field::kTInfo1);
  record.tInfo2 = wordAt(bytes, sauce_field::kTInfo2);
  record.tInfo3 = wordAt(bytes, sauce_field::kTInfo3);
  record.tInfo4 = wordAt(bytes, sauce_field::kTInfo4);
  record.comments = byteAt(bytes, sauce_field::kComments);
  record.flags = byteAt(bytes, sauce_field::kTFlags);
  record.fontName = characterField(bytes, sauce_field::kTInfoS, 22);

  if (place->comments < place->record) {
    for (std::size_t line = 0; line < record.comments; ++line) {
      record.commentLines.push_back(
          characterField(file, place->comments + kSauceCommentId.size() + line * kSauceCommentLineSize,
                         kSauceCommentLineSize));
    }
  }
  return record;
}

std::string_view ShownPart(std::string_view file) { return file.substr(0, file.find(kEndOfFileMark)); }

std::string MakeSauceRecord(const SauceFields& fields, unsigned long long fileSize, unsigned long lines) {
  // Text fields are blanks when unused, the numbers and TInfoS zero.
  std::string record(kSauceRecordSize, '\0');
  record.replace(0, kDate + 8, kDate + 8, ' ');
  PutText(record, 0, 7, kSauceId);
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
  if (end.size() > fileSize) return std::nullopt;
  const std::optional<TailPlace> place = TailPlaceOf(end);
  if (!place) return std::nullopt;
  SauceTail tail;
  tail.record = std::string(end.substr(place->record));
  tail.comments = std::string(end.substr(place->comments, place->record - place->comments));
  std::size_t start = place->comments;  // of the tail, in `end`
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
  const unsigned long long lines = wordAt(record, kTInfo2);
  if (tellsLines && lines > 0) PutNumber(record, kTInfo2, 2, std::min(lines + addedLines, 0xFFFFULL));
  return record;
}
