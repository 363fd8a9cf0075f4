#pragma once
// The fixed pieces of the ANSI colour sequences written into ANSI display
// files. A colour sequence is the escape character, a foreground code such as
// "[0;1;34;" and a background code such as "44m".

#include <string>
#include <string_view>

// The escape character (27) alone.
inline constexpr std::string_view kAnsiEscape = "\x1b";

// Escape + foregroundCode + backgroundCode.
std::string AnsiSequence(std::string_view foregroundCode, std::string_view backgroundCode);
