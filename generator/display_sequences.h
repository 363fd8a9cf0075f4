#pragma once
// The fixed byte sequences of the display files.

#include <string>

inline const std::string kClearScreen = "\x1b[2J";
inline const std::string kResetSequence = "\x1b[0;30;40m";  // black on black, attributes off
inline const std::string kGreyReset = "\x1b[0;37;40m";      // ends an internal footer row
inline const std::string kLineEnd = "\r\n";
inline const std::string kRuleLine(79, '=');
