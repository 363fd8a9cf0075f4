#include "generator/sauce_record.h"

namespace {

std::uint8_t byteAt(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

std::uint16_t wordAt(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(byteAt(bytes, at) | byteAt(bytes, at + 1) << 8);
}

std::uint32_t longAt(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(wordAt(bytes, at)) | static_cast<std::uint32_t>(wordAt(bytes, at + 2)) << 16;
}

// A character field without the blanks and NULs that pad it. Writers that
// end the text with a NUL leave whatever follows it; it is not text.
std::string characterField(std::string_view bytes, std::size_t at, std::size_t size) {
  std::string_view field = bytes.substr(at, size);
  field = field.substr(0, field.find('\0'));
  const std::size_t last = field.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view() : field.substr(0, last + 1));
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

std::optional<SauceRecord> ReadSauceRecord(std::string_view file) {
  if (file.size() < kSauceRecordSize) return std::nullopt;
  const std::size_t start = file.size() - kSauceRecordSize;
  const std::string_view bytes = file.substr(start);
  if (bytes.substr(0, kSauceId.size()) != kSauceId) return std::nullopt;
  SauceRecord record;
  record.title = characterField(bytes, 7, 35);
  record.author = characterField(bytes, 42, 20);
  record.group = characterField(bytes, 62, 20);
  record.date = characterField(bytes, 82, 8);
  record.fileSize = longAt(bytes, 90);
  record.dataType = byteAt(bytes, 94);
  record.fileType = byteAt(bytes, 95);
  record.tInfo1 = wordAt(bytes, 96);
  record.tInfo2 = wordAt(bytes, 98);
  record.tInfo3 = wordAt(bytes, 100);
  record.tInfo4 = wordAt(bytes, 102);
  record.comments = byteAt(bytes, 104);
  record.flags = byteAt(bytes, 105);
  record.fontName = characterField(bytes, 106, 22);

  const std::size_t blockSize = kSauceCommentId.size() + record.comments * kSauceCommentLineSize;
  if (record.comments > 0 && blockSize <= start) {
    const std::size_t block = start - blockSize;
    if (file.substr(block, kSauceCommentId.size()) == kSauceCommentId) {
      for (std::size_t line = 0; line < record.comments; ++line) {
        record.commentLines.push_back(characterField(
            file, block + kSauceCommentId.size() + line * kSauceCommentLineSize, kSauceCommentLineSize));
      }
    }
  }
  return record;
}

std::string_view ShownPart(std::string_view file) { return file.substr(0, file.find(kEndOfFileMark)); }
