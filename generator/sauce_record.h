#pragma once
// The SAUCE record ("Standard Architecture for Universal Comment
// Extensions", version 00) that ANSI art editors and archives put at the end
// of a display file: the file's own bytes, an end-of-file mark (Ctrl-Z), an
// optional comment block and the 128-byte record. Plain functions over
// bytes; no file is opened here.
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

inline constexpr std::size_t kSauceRecordSize = 128;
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

// The SAUCE record at the end of `file` (a whole display file), or nothing
// when its last 128 bytes do not start with "SAUCE00".
std::optional<SauceRecord> ReadSauceRecord(std::string_view file);

// The part of a display file that is shown: everything before the first
// end-of-file mark, or all of it when it has none. A SAUCE record and its
// comments always lie after that mark.
std::string_view ShownPart(std::string_view file);
