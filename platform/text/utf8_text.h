#pragma once
// UTF-8 text in code page 437 terms. Linux editors write UTF-8; the display
// files and the screen hold code page 437 bytes. A text is taken as UTF-8
// only when it is valid UTF-8 throughout, so that a code page 437 text (whose
// bytes above 127 almost never form valid UTF-8) stays as it is.

#include <cstddef>
#include <string>
#include <string_view>

// Checks a byte stream, fed in pieces of any size, for valid UTF-8 (no
// overlong forms, no surrogates, nothing above U+10FFFF). A character may be
// split across pieces.
// What a UTF-8 lead byte promises (RFC 3629): how many continuation bytes
// follow and the bounds of the first of them (which rule out overlong
// forms, surrogates and code points above U+10FFFF), with the code point's
// bits the lead byte holds. needed 0: not a lead byte.
struct Utf8Lead {
  int needed = 0;
  unsigned char lowest = 0x80;
  unsigned char highest = 0xBF;
  char32_t bits = 0;
};
Utf8Lead Utf8LeadOf(unsigned char byte);

class Utf8Check {
 public:
  // Feeds the next bytes; false once the bytes so far cannot be valid UTF-8
  // (it then stays false and further bytes are not looked at).
  bool feed(std::string_view bytes);
  // True when every byte fed is valid UTF-8 and no character is unfinished.
  bool complete() const { return valid_ && needed_ == 0; }
  // True once a byte above 127 has been fed.
  bool sawNonAscii() const { return sawNonAscii_; }
  // True while the continuation bytes of a character are still to come.
  bool midCharacter() const { return valid_ && needed_ > 0; }

 private:
  bool valid_ = true;
  bool sawNonAscii_ = false;
  int needed_ = 0;               // continuation bytes still to come
  unsigned char lowest_ = 0x80;  // bounds of the next continuation byte
  unsigned char highest_ = 0xBF;
};

// The code page 437 code for a character above 127, or '?' when code page
// 437 has no glyph for it. Glyphs that code page 437 keeps at its control
// codes (0-31, 127: the arrows, the music note ...) also give '?': written
// as such a code they would act as a tab, a line end or an escape.
char Cp437ForCharacter(char32_t point);

// The UTF-8 character above 127 that starts at `at` (below text.size()):
// its length in bytes and its code point. Length 0 when no valid one starts
// there: a byte below 128, a continuation byte, C0, C1 or F5 to FF, an
// overlong form, a surrogate, a code point above U+10FFFF, a sequence cut
// short by the end of the text.
struct Utf8Character {
  std::size_t length = 0;
  char32_t point = 0;
};
Utf8Character Utf8CharacterAt(std::string_view text, std::size_t at);

// Appends UTF-8 text as code page 437: bytes below 128 as they are, each
// character above 127 as Cp437ForCharacter. A byte that is not part of a
// valid sequence is appended as it stands, as a code page 437 byte.
void AppendUtf8AsCp437(std::string_view utf8, std::string& out);

// True when the bytes are valid UTF-8 and hold at least one byte above 127.
bool IsUtf8BeyondAscii(std::string_view bytes);

// A text for a code page 437 screen: UTF-8 beyond ASCII decoded, any other
// bytes as they stand (a file name as the system spells it, say).
std::string TextForCp437Screen(std::string_view text);

// True when the bytes begin with the UTF-8 byte-order mark EF BB BF.
bool StartsWithByteOrderMark(std::string_view bytes);
inline constexpr std::size_t kByteOrderMarkLength = 3;
