#pragma once
// Escape sequences as ECMA-48 shapes them, read by one reader for both
// places that meet them: a bulletin text (board_codes.h) and a display file
// shown as a caller's terminal shows it (display_scanner.h). Each place has
// its policy of what to do with a sequence; the shapes, the longest
// sequence and the colours a colour sequence sets are decided here alone.
//
// The shapes, after ESC:
// - a control sequence: "[", parameter bytes (0x30-0x3F), intermediate
//   bytes (0x20-0x2F), one final byte (0x40-0x7E);
// - a control string: "]" (OSC), "P" (DCS), "X" (SOS), "^" (PM) or "_"
//   (APC), up to BEL, CAN or the string terminator ESC "\";
// - an escape: intermediate bytes, then one final byte (0x30-0x7E);
// - anything else: a lone ESC.
//
// The colours (SGR, a control sequence with the final "m"): one table of
// 0 normal, 1 bright (bold), 22 not bright, 5 and 6 blink, 25 no blink, 7
// reverse, 27 not reversed, 8 concealed, 28 shown, 30-37 the foreground, 39
// grey, 40-47 the background, 49 black, 90-97 the bright foregrounds and
// 100-107 the backgrounds (aixterm's bright backgrounds, which the DOS
// attribute shows as the plain ones). 38 and 48 take their own parameters
// along (5;n or 2;r;g;b) and change nothing; so does every other number.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// PC colour numbers (0 black, 1 blue, ... 6 brown, 7 grey) and the ANSI
// colour numbers (0 black, 1 red, ... 3 yellow, 4 blue, 7 white) map onto
// each other by the same table: blue and red, cyan and brown change places.
inline constexpr std::array<std::uint8_t, 8> kOtherColourOrder = {0, 4, 2, 6, 1, 5, 3, 7};

// A sequence of this many bytes or more is no sequence of ours: a bulletin
// text keeps no colour sequence this long, and a display file shows it as
// text that happens to start with ESC "[". It holds at most 31 parameters.
inline constexpr std::size_t kLongestSequence = 64;
inline constexpr std::size_t kMostSequenceParameters = 32;

// What stands at bytes[0] == ESC, bytes[1] == '['.
struct ControlSequenceShape {
  enum class End : std::uint8_t {
    Final,    // a whole sequence of `length` bytes, its final byte last
    Broken,   // a byte at `length` belongs to no sequence
    Open,     // the bytes ran out first (`length` is all of them)
    TooLong,  // no final byte within the most bytes looked at
  };
  End end = End::Open;
  std::size_t length = 0;
  char final = 0;
  bool plainParameters = true;  // digits and ";" only, no intermediate byte
};
// Reads a control sequence, looking at no more than `most` bytes.
ControlSequenceShape ReadControlSequence(std::string_view bytes, std::size_t most = std::string_view::npos);

// Whether ESC and `second` start a control string.
inline bool StartsControlString(char second) {
  return second == ']' || second == 'P' || second == 'X' || second == '^' || second == '_';
}
// Where a control string's text that starts at bytes[from] ends: after its
// BEL, CAN or ESC "\", or at an ESC of anything else (which begins a code of
// its own); `open` when the bytes ran out first.
struct StringEnd {
  std::size_t length = 0;
  bool open = false;
};
StringEnd ReadControlStringEnd(std::string_view bytes, std::size_t from);

// The parameters of a control sequence, read from its bytes (ESC to final).
class SequenceParameters {
 public:
  explicit SequenceParameters(std::string_view sequence);
  // Parameters given: "" has none, "1" one, "1;" two.
  std::size_t count() const { return count_; }
  // Parameter `index` (at most 9999), or `otherwise` when it is left out or
  // not given.
  int at(std::size_t index, int otherwise) const {
    return index < count_ && values_[index] >= 0 ? values_[index] : otherwise;
  }

 private:
  std::size_t count_ = 0;
  std::array<int, kMostSequenceParameters> values_;  // the first count_ are set; -1 left out
};

// The colours a terminal has in force, as the colour sequences set them.
struct ColourState {
  std::uint8_t foreground = 7;  // PC colour 0-15 (8-15 set by 90-97)
  std::uint8_t background = 0;  // PC colour 0-7
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool concealed = false;

  // The state in which characters show as `attribute` (a PC attribute
  // byte: bits 0-3 foreground, 4-6 background, 7 blink).
  static ColourState Of(std::uint8_t attribute);
  // Changed by a colour sequence's parameters, by the one table; none
  // given is 0.
  void apply(const SequenceParameters& parameters);
  // The PC attribute characters show in: reversed, concealed (the
  // foreground that of the background), bright, blinking.
  std::uint8_t attribute() const;
};
