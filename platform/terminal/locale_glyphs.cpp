#include "platform/terminal/locale_glyphs.h"

#include <iconv.h>
#include <langinfo.h>

#include <bit>
#include <clocale>
#include <cstdint>

#include "platform/text/cp437.h"
#include "platform/terminal/terminal_look.h"

namespace {

// The ASCII shape of a line-drawing glyph, by its VT100 letter.
char asciiOfLineDrawing(char letter) {
  switch (letter) {
    case 'x':
      return '|';
    case 'q':
      return '-';
    case 'a':
    case '0':
      return '#';
    case '`':
      return '*';
    case '~':
    case 'f':
      return 'o';
    case '-':
      return '^';
    case '.':
      return 'v';
    case ',':
    case 'y':
      return '<';
    case 'z':
      return '>';
    case '{':
      return 'n';
    case '}':
      return 'L';
    default:
      return '+';  // corners, tees, crossings, the right arrows, plus-minus
  }
}

std::string asciiGlyph(std::uint8_t code) {
  const NarrowGlyph glyph = NarrowGlyphOf(code);
  return std::string(1, glyph.lineDrawing ? asciiOfLineDrawing(glyph.letter) : glyph.letter);
}

// One glyph through iconv; empty when the encoding lacks it.
std::string converted(iconv_t converter, char32_t point) {
  char32_t in[1] = {point};
  char out[16];
  char* inPointer = reinterpret_cast<char*>(in);
  char* outPointer = out;
  std::size_t inLeft = sizeof in;
  std::size_t outLeft = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
    return {};
  }
  // Any shift sequence back to the initial state belongs to the glyph.
  if (iconv(converter, nullptr, nullptr, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) return {};
  std::string bytes(out, static_cast<std::size_t>(outPointer - out));
  for (unsigned char byte : bytes) {
    if (byte < 32 || byte == 127) return {};
    // The C1 control range: a terminal that takes 8-bit controls reads 0x9B
    // as CSI and 0x9D as OSC, whatever glyph the charset puts there (KOI8-R
    // has its box lines on these bytes).
    if (byte >= 0x80 && byte <= 0x9F) return {};
  }
  return bytes;
}

}  // namespace

std::string LocaleCodeset() {
  std::setlocale(LC_CTYPE, "");
  return nl_langinfo(CODESET);
}

std::array<std::string, 256> Cp437GlyphsIn(const std::string& codeset) {
  std::array<std::string, 256> glyphs;
  if (codeset == "UTF-8") {
    for (int code = 0; code < 256; ++code) {
      glyphs[static_cast<std::size_t>(code)] = Cp437ToUtf8(static_cast<std::uint8_t>(code));
    }
    return glyphs;
  }
  // UTF-32 in this machine's byte order, so that a char32_t goes in as is.
  iconv_t converter =
      iconv_open(codeset.c_str(), std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE");
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    std::string shown;
    if (converter != reinterpret_cast<iconv_t>(-1)) shown = converted(converter, Cp437ToUnicode(byte));
    glyphs[static_cast<std::size_t>(code)] = shown.empty() ? asciiGlyph(byte) : shown;
  }
  if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
  return glyphs;
}
