#pragma once
// The SAUCE record ("Standard Architecture for Universal Comment
// Extensions", version 00) that ANSI art editors and archives put at the end
// of a display file: the file's own bytes, an end-of-file mark (Ctrl-Z), an
// optional comment block and the 128-byte record. Plain functions over
// bytes that read a record, make one and update one; no file is opened here.
//
// The record, byte offsets from its start (numbers are little-endian,
// character fields padded with blanks, sometimes with NULs):
//     0  5  ID        "SAUCE"
//     5  2  Version   "00"
//     7 35  Title
//    42 20  Author
//    62 20  Group
//    82  8  Date      CCYYMMDD
//    90  4  FileSize  the size of the file without the record, comments
//                     and end-of-file mark
//    94  1  DataType  1 character (text, ANSI ...)
//    95  1  FileType  within the data type; 1 ANSi for character data
//    96  8  TInfo1-4  four 16-bit numbers; for ANSI: width, height
//   104  1  Comments  the number of 64-byte comment lines before the record
//   105  1  TFlags    for character data: bit 0 non-blink (iCE colours),
//                     bits 1-2 letter spacing (01 8 pixels, 10 9 pixels),
//                     bits 3-4 aspect ratio
//   106 22  TInfoS    the font name, ended by NUL
// The comment block is "COMNT" followed by Comments lines of 64 bytes and
// stands right before the record.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/clock.h"

inline constexpr std::size_t kSauceRecordSize = 128;
// Where each field of the record starts.
namespace sauce_field {
inline constexpr std::size_t kTitle = 7;
inline constexpr std::size_t kAuthor = 42;
inline constexpr std::size_t kGroup = 62;
inline constexpr std::size_t kDate = 82;
inline constexpr std::size_t kFileSize = 90;
inline constexpr std::size_t kDataType = 94;
inline constexpr std::size_t kFileType = 95;
inline constexpr std::size_t kTInfo1 = 96;
inline constexpr std::size_t kTInfo2 = 98;
inline constexpr std::size_t kTInfo3 = 100;
inline constexpr std::size_t kTInfo4 = 102;
inline constexpr std::size_t kComments = 104;
inline constexpr std::size_t kTFlags = 105;
inline constexpr std::size_t kTInfoS = 106;
}  // namespace sauce_field
inline constexpr std::string_view kSauceId = "SAUCE00";  // ID and version
inline constexpr std::string_view kSauceCommentId = "COMNT";
inline constexpr std::size_t kSauceCommentLineSize = 64;
// DOS viewers and the BBS programs stop showing a file at this byte.
inline constexpr char kEndOfFileMark = '\x1a';

struct SauceRecord {
  // Character fields as code page 437 bytes, without their padding.
  std::string title;
  std::string author;
  std::string group;
  std::string date;  // CCYYMMDD
  std::uint32_t fileSize = 0;
  std::uint8_t dataType = 0;
  std::uint8_t fileType = 0;
  std::uint16_t tInfo1 = 0;
  std::uint16_t tInfo2 = 0;
  std::uint16_t tInfo3 = 0;
  std::uint16_t tInfo4 = 0;
  std::uint8_t comments = 0;  // comment lines the record announces
  std::uint8_t flags = 0;     // TFlags
  std::string fontName;       // TInfoS
  // The comment lines found before the record, without their padding; empty
  // when the block is missing or its "COMNT" is not where it should be.
  std::vector<std::string> commentLines;

  // TFlags of character data: 9 or 8 for a letter spacing of 9 or 8 pixels,
  // 0 when the record asks for none.
  int letterSpacing() const;
};

// How a display asks to be drawn, as ANSI art viewers (libansilove's
// `ansilove -S`) read it from its record: the width in columns, iCE colours
// (the blink bit a bright background) and the letter width in pixels.
struct PageLook {
  int columns = 80;
  bool iceColours = false;
  int letterWidth = 8;
};
// The look of a display with `record`: for character data of the types
// ASCII, ANSi and ANSiMation TInfo1 (when not 0) is the width; TFlags bit 0
// asks for iCE colours and a letter spacing of 9 for 9-pixel letters.
// Without a record: 80 columns of 8-pixel letters that blink.
PageLook PageLookOf(const std::optional<SauceRecord>& record);

// The SAUCE record at the end of `file` (a whole display file), or nothing
// when its last 128 bytes do not start with "SAUCE00".
std::optional<SauceRecord> ReadSauceRecord(std::string_view file);

// The part of a display file that is shown: everything before the first
// end-of-file mark, or all of it when it has none. A SAUCE record and its
// comments always lie after that mark.
std::string_view ShownPart(std::string_view file);

// The most a SAUCE tail can take: the mark, a comment block of 255 lines and
// the record.
inline constexpr std::size_t kLongestSauceTail =
    1 + kSauceCommentId.size() + 255 * kSauceCommentLineSize + kSauceRecordSize;

// What a display's record says of its maker.
struct SauceFields {
  std::string title;   // the BBS name
  std::string author;  // the sysop
  std::string group;   // the BBS name
  CalendarDate date;
};

// The record of an ANSI display of `fileSize` bytes (0 for one of 4 GiB or
// more) and `lines` lines (at most 65535 are told): Character, ANSi, 80
// columns, the font "IBM VGA"; letter spacing and aspect ratio are left to
// the viewer (0), non-blink mode off (the styles may blink). Text fields
// longer than theirs are cut.
std::string MakeSauceRecord(const SauceFields& fields, unsigned long long fileSize, unsigned long lines);

// The end of a file that carries SAUCE.
struct SauceTail {
  // The file's own bytes: everything before the Ctrl-Z, or before the comment
  // block or record when no Ctrl-Z stands there.
  unsigned long long dataLength = 0;
  std::string comments;  // the comment block as it stands, empty when none
  std::string record;    // the 128 bytes
};

// The tail of a file of `fileSize` bytes ending with `end` (its last bytes,
// at least the last kLongestSauceTail of them or all), when its last 128
// bytes are a SAUCE 00 record. A comment block counts only where the record
// says it is and it starts with "COMNT".
std::optional<SauceTail> FindSauceTail(std::string_view end, unsigned long long fileSize);

// `record` for the file once `addedLines` lines more are before its tail and
// its own bytes number `fileSize`: FileSize changed and, for a character file
// that tells its number of lines, that number; every other field as it was.
std::string UpdatedSauceRecord(std::string record, unsigned long long fileSize, unsigned long addedLines);
