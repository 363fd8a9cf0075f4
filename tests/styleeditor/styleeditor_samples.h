#pragma once
// Shared expectations of the style editor's tests.

#include <string>

inline const std::string kWhiteBoldOnBlue = std::string("\x1b") + "[0;1;37;" + "44m";
inline const std::string kYellowBoldOnBlue = std::string("\x1b") + "[0;1;33;" + "44m";

inline std::string quotedField(const std::string& field) { return "\"" + field + "\""; }

// DOUBLE.STY of the worked example: one frame of double lines, every element
// white bold on blue, the text yellow bold on blue.
inline std::string DoubleStyleFile() {
  const std::string& s = kWhiteBoldOnBlue;
  return "1\r\n" + quotedField(s + "\xC9" + s + std::string(77, '\xCD') + s + "\xBB") + "\r\n" +
         quotedField(s + "\xBA") + "\r\n" + quotedField(s + "\xBA") + "\r\n" +
         quotedField(s + "\xC8" + s + std::string(77, '\xCD') + s + "\xBC") + "\r\n" +
         quotedField(kYellowBoldOnBlue) + "\r\n";
}
