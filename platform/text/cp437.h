#pragma once
// The one table that turns a code page 437 byte into its glyph. Codes 0-31
// and 127 map to their display symbols, so no byte ever reaches a terminal
// as a control.

#include <cstdint>
#include <string>
#include <string_view>

// Unicode code point of the glyph of a code page 437 byte (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t code);
// The same glyph as UTF-8.
std::string Cp437ToUtf8(std::uint8_t code);
// The code page 437 byte whose glyph is the code point, or -1 when code page
// 437 has no such glyph. A blank maps to 32, never to 0.
int UnicodeToCp437(char32_t point);

// A text in upper case as the entry fields make their answers: a-z become
// A-Z, every other byte (those above 127 among them) stays as it is.
std::string UpperCased(std::string_view text);
