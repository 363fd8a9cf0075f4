#pragma once
// Turns the bytes a terminal sends into KeyCodes. The decoder is fed bytes
// with the time they arrived and asked for keys at a given time; it never
// reads, sleeps or looks at a clock, so every decision can be tested.
//
// - Escape sequences of the usual terminal families (xterm, vt220, rxvt,
//   the linux console, tmux/screen) become the PC keys they stand for;
//   an unknown CSI or SS3 sequence is dropped whole.
// - A lone Esc byte becomes the Esc key only once kEscapeWaitMs have passed
//   with nothing following it, since it also starts every sequence.
// - Esc followed within that wait by a printable character is Alt with that
//   character, an extended key (AltKeyFor). "[" and "O" also begin
//   sequences: Esc with one of them is Alt only once the wait has passed
//   with nothing more.
// - Backspace (127 or 8) gives 8; Enter (CR, LF, or a CR LF pair) gives 13.
// - Characters beyond ASCII become their code page 437 byte when code page
//   437 has the glyph, and are dropped otherwise.
// - Keys in the form of the progressive keyboard protocol (ESC [ ... u,
//   KeyForCsiU) are decoded as the other sequences are; the terminal's
//   answer to the question whether it speaks that protocol (ESC [ ? flags u)
//   is no key, and is noted (keyboardProtocolAnswered).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys/keycode.h"

// How the terminal encodes characters beyond ASCII.
enum class InputEncoding { Utf8, Latin1 };

class KeyDecoder {
 public:
  static constexpr int kEscapeWaitMs = 50;

  explicit KeyDecoder(InputEncoding encoding = InputEncoding::Utf8) : encoding_(encoding) {}

  // Adds bytes that arrived at nowMs (any monotonic millisecond count).
  void feed(std::string_view bytes, std::int64_t nowMs);
  // The next decoded key, or an empty KeyCode when no key is complete at
  // nowMs (nothing left, or a sequence still waiting for its end).
  KeyCode next(std::int64_t nowMs);
  // After next() returned empty: how many milliseconds after nowMs the
  // pending bytes will be decided (a lone Esc delivered, a broken sequence
  // dropped); -1 when nothing is pending.
  int millisecondsUntilDecision(std::int64_t nowMs) const;
  // True when bytes are held that do not yet form a key.
  bool hasPendingBytes() const { return start_ < pending_.size(); }
  // True once the terminal's answer to ESC [ ? u has been decoded: it
  // speaks the progressive keyboard protocol.
  bool keyboardProtocolAnswered() const { return protocolAnswered_; }

 private:
  void discard(std::size_t count);

  InputEncoding encoding_;
  std::string pending_;  // bytes from start_ on are not yet decoded
  std::size_t start_ = 0;
  std::int64_t lastArrivalMs_ = 0;
  bool lastWasCarriageReturn_ = false;
  bool skippingSequence_ = false;  // inside the tail of an overlong sequence
  bool protocolAnswered_ = false;
};

// The KeyCode an escape sequence stands for, given the bytes after the
// leading Esc (for example "[A" or "OP"); empty when the sequence is not one
// of the known keys.
KeyCode KeyForEscapeSequence(std::string_view afterEsc);

// The KeyCode of a key in the progressive keyboard protocol's form, given
// the bytes between "ESC [" and the final "u" (for example "27" for Esc,
// "97;5" for Ctrl-A); empty for a key released, a key with Super, Hyper or
// Meta, or one the PC has no code for.
KeyCode KeyForCsiU(std::string_view parameters);

// Alt with a printable character (32-126) as the PC gives it: character 0
// and the scan code of the key that types it, alike with and without Shift;
// empty for any other character.
KeyCode AltKeyFor(char character);
