#pragma once
// Display files with the look a SAUCE record asks for, as art tools save
// them: the record's width and flags, which `show` reads as libansilove's
// `-S` reading does.

#include <cstdint>
#include <string>

// `display`, its Ctrl-Z and a SAUCE 00 record of character data (DataType
// 1, FileType 1 ANSi) with the width (TInfo1, bytes 96-97) and TFlags (byte
// 105: bit 0 non-blink "iCE colour"; bits 1-2 letter spacing, 10 = 9
// pixels) given.
inline std::string WithLook(const std::string& display, std::uint16_t width, std::uint8_t flags) {
  std::string record = "SAUCE00" + std::string(121, ' ');
  record[94] = '\x01';
  record[95] = '\x01';
  record[96] = static_cast<char>(width & 0xFF);
  record[97] = static_cast<char>(width >> 8);
  record[104] = '\0';
  record[105] = static_cast<char>(flags);
  return display + "\x1a" + record;
}
