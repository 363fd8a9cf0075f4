#pragma once
// SAUCE, the description that ANSI viewers, art archives and BBS software
// read at the end of a file: the file's own bytes, an end-of-file mark
// (Ctrl-Z), an optional comment block ("COMNT" and lines of 64 characters)
// and the 128-byte record, version 00:
//
//   offset size field
//        0    5 "SAUCE"
//        5    2 "00"
//        7   35 Title        text fields: code page 437, padded with blanks
//       42   20 Author
//       62   20 Group
//       82    8 Date         "CCYYMMDD"
//       90    4 FileSize     the file's bytes before the Ctrl-Z
//       94    1 DataType     1, Character
//       95    1 FileType     1, ANSi
//       96    2 TInfo1       the width in characters
//       98    2 TInfo2       the number of lines
//      100    2 TInfo3       0
//      102    2 TInfo4       0
//      104    1 Comments     the lines of the comment block
//      105    1 TFlags       ANSi flags: bit 0 non-blink (iCE colours), bits
//                            1-2 letter spacing, 3-4 aspect ratio
//      106   22 TInfoS       the font name, padded with NUL bytes
//
// Numbers are unsigned, least significant byte first.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/clock.h"

inline constexpr std::size_t kSauceRecordLength = 128;
inline constexpr char kEndOfFileMark = 26;  // Ctrl-Z
// The most a SAUCE tail can take: the mark, a comment block of 255 lines and
// the record.
inline constexpr std::size_t kLongestSauceTail = 1 + 5 + 255 * 64 + kSauceRecordLength;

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
std::string SauceRecord(const SauceFields& fields, unsigned long long fileSize, unsigned long lines);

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
