#include "platform/keys/key_decoder.h"

#include "platform/text/cp437.h"

namespace {

constexpr unsigned char kEscByte = 0x1B;
// No key sequence is this long; anything longer is garbage and dropped.
constexpr std::size_t kLongestSequence = 32;

// What the bytes at the front of the buffer amount to.
struct Scan {
  // Overlong: dropped, and the rest of the sequence is skipped as it comes.
  // ProtocolAnswer: the terminal's answer to ESC [ ? u.
  enum Kind { Key, Drop, Overlong, Incomplete, ProtocolAnswer } kind = Incomplete;
  std::size_t length = 0;
  KeyCode key;
};

Scan KeyOf(std::size_t length, KeyCode key) { return Scan{Scan::Key, length, std::move(key)}; }
Scan DropOf(std::size_t length) { return Scan{Scan::Drop, length, KeyCode()}; }
Scan NotYet() { return Scan{}; }
Scan OverlongOf(std::size_t length) { return Scan{Scan::Overlong, length, KeyCode()}; }

bool IsFinalByte(unsigned char byte) { return byte == '$' || (byte >= 0x40 && byte <= 0x7E); }
bool IsParameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }

unsigned char ByteAt(std::string_view bytes, std::size_t index) {
  return static_cast<unsigned char>(bytes[index]);
}

// A complete sequence of `length` bytes: its key, or dropped when unknown.
Scan FinishSequence(std::string_view bytes, std::size_t length) {
  const std::string_view afterEsc = bytes.substr(1, length - 1);
  if (afterEsc.size() >= 2 && afterEsc.front() == '[' && afterEsc.back() == 'u') {
    if (afterEsc[1] == '?') return Scan{Scan::ProtocolAnswer, length, KeyCode()};
    KeyCode key = KeyForCsiU(afterEsc.substr(1, afterEsc.size() - 2));
    if (key.empty()) return DropOf(length);
    return KeyOf(length, std::move(key));
  }
  KeyCode key = KeyForEscapeSequence(afterEsc);
  if (key.empty()) return DropOf(length);
  return KeyOf(length, std::move(key));
}

// ESC [ parameters/intermediates final. Parameter and intermediate bytes
// (0x20-0x3F) may come in any order; a final byte (0x40-0x7E) ends the
// sequence. "$" counts as final because rxvt ends its Shift forms with it.
// A byte outside these ranges breaks the sequence: the part before it is
// dropped and the byte is decoded on its own (it may be the Esc of the next
// sequence).
Scan ScanControlSequence(std::string_view bytes) {
  std::size_t index = 2;
  if (index == bytes.size()) return NotYet();
  if (bytes[index] == '[') {
    // The linux console's function keys: ESC [ [ letter.
    if (bytes.size() == 3) return NotYet();
    unsigned char letter = ByteAt(bytes, 3);
    if (letter >= 0x40 && letter <= 0x7E) return FinishSequence(bytes, 4);
    return DropOf(3);
  }
  for (; index < bytes.size() && index < kLongestSequence; ++index) {
    unsigned char byte = ByteAt(bytes, index);
    if (IsFinalByte(byte)) return FinishSequence(bytes, index + 1);
    if (!IsParameterOrIntermediate(byte)) return DropOf(index);
  }
  if (index >= kLongestSequence) return OverlongOf(index);
  return NotYet();
}

// ESC O parameters final: SS3, sent for cursor and function keys in
// application mode; some terminals put a modifier digit before the final.
Scan ScanSingleShift(std::string_view bytes) {
  std::size_t index = 2;
  for (; index < bytes.size() && index < kLongestSequence; ++index) {
    unsigned char byte = ByteAt(bytes, index);
    if (byte >= 0x40 && byte <= 0x7E) return FinishSequence(bytes, index + 1);
    if (byte < 0x30 || byte > 0x3F) return DropOf(index);
  }
  if (index >= kLongestSequence) return OverlongOf(index);
  return NotYet();
}

Scan ScanEscape(std::string_view bytes) {
  if (bytes.size() == 1) return NotYet();
  if (bytes[1] == '[') return ScanControlSequence(bytes);
  if (bytes[1] == 'O') return ScanSingleShift(bytes);
  // Esc with a printable character in the same breath is how a terminal
  // sends Alt with that character: one extended key, never an Esc.
  KeyCode alt = AltKeyFor(bytes[1]);
  if (!alt.empty()) return KeyOf(2, std::move(alt));
  // Esc followed by a byte that starts no sequence (another Esc, a control
  // key): the Esc is a key of its own.
  return KeyOf(1, keys::Esc);
}

// A character as its code page 437 byte; characters code page 437 cannot
// show, and its control symbols (which would read as control keys), are
// dropped.
Scan CharacterKey(std::size_t length, char32_t point) {
  int code = UnicodeToCp437(point);
  if (code < 128) return DropOf(length);
  return KeyOf(length, KeyCode(1, static_cast<char>(code)));
}

Scan ScanUtf8(std::string_view bytes) {
  unsigned char lead = ByteAt(bytes, 0);
  std::size_t length = 0;
  char32_t point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07u;
  } else {
    return DropOf(1);  // a stray continuation byte or an impossible lead
  }
  for (std::size_t index = 1; index < length; ++index) {
    if (index == bytes.size()) return NotYet();
    unsigned char byte = ByteAt(bytes, index);
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
    if (index == 1) {
      // Overlong forms, surrogates and code points above U+10FFFF.
      if (lead == 0xE0) lowest = 0xA0;
      if (lead == 0xED) highest = 0x9F;
      if (lead == 0xF0) lowest = 0x90;
      if (lead == 0xF4) highest = 0x8F;
    }
    if (byte < lowest || byte > highest) return DropOf(index);
    point = (point << 6) | (byte & 0x3Fu);
  }
  return CharacterKey(length, point);
}

Scan ScanFront(std::string_view bytes, InputEncoding encoding) {
  unsigned char byte = ByteAt(bytes, 0);
  switch (byte) {
    case 0:
      return DropOf(1);  // Ctrl-Space; a lone 0 would read as an extended-key prefix
    case 8:
    case 127:
      return KeyOf(1, keys::Backspace);
    case 10:
      return KeyOf(1, KeyCode(1, '\n'));  // paired with a CR by the caller
    case kEscByte:
      return ScanEscape(bytes);
    default:
      break;
  }
  if (byte < 0x80) return KeyOf(1, KeyCode(1, static_cast<char>(byte)));
  if (encoding == InputEncoding::Utf8) return ScanUtf8(bytes);
  if (byte < 0xA0) return DropOf(1);  // C1 controls
  return CharacterKey(1, byte);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::int64_t nowMs) {
  if (bytes.empty()) return;
  if (start_ == pending_.size()) {
    pending_.clear();
    start_ = 0;
  }
  pending_.append(bytes);
  lastArrivalMs_ = nowMs;
}

KeyCode KeyDecoder::next(std::int64_t nowMs) {
  while (start_ < pending_.size()) {
    std::string_view rest(pending_.data() + start_, pending_.size() - start_);
    if (skippingSequence_) {
      // The tail of an overlong sequence: up to and including its final
      // byte; a byte that cannot belong to it ends the skip undropped.
      unsigned char byte = ByteAt(rest, 0);
      if (IsParameterOrIntermediate(byte)) {
        discard(1);
        continue;
      }
      skippingSequence_ = false;
      if (IsFinalByte(byte)) discard(1);
      continue;
    }
    Scan scan = ScanFront(rest, encoding_);
    if (scan.kind == Scan::Incomplete) {
      if (nowMs - lastArrivalMs_ < kEscapeWaitMs) return KeyCode();
      // Nothing more came: a lone Esc is the Esc key, and Esc with only "["
      // or "O" after it was Alt with that character; the start of a longer
      // sequence or of a character that never finished is dropped.
      KeyCode decided;
      if (rest.size() == 1 && ByteAt(rest, 0) == kEscByte) decided = keys::Esc;
      if (rest.size() == 2 && ByteAt(rest, 0) == kEscByte) decided = AltKeyFor(rest[1]);
      discard(rest.size());
      if (!decided.empty()) {
        lastWasCarriageReturn_ = false;
        return decided;
      }
      continue;
    }
    discard(scan.length);
    if (scan.kind == Scan::Overlong) skippingSequence_ = true;
    if (scan.kind == Scan::ProtocolAnswer) protocolAnswered_ = true;
    if (scan.kind != Scan::Key) continue;
    if (scan.key == "\n") {
      // LF right after CR is the second half of one Enter.
      bool pairedWithCr = lastWasCarriageReturn_;
      lastWasCarriageReturn_ = false;
      if (pairedWithCr) continue;
      return keys::Enter;
    }
    lastWasCarriageReturn_ = scan.key == keys::Enter;
    return scan.key;
  }
  return KeyCode();
}

int KeyDecoder::millisecondsUntilDecision(std::int64_t nowMs) const {
  if (start_ == pending_.size()) return -1;
  std::int64_t left = kEscapeWaitMs - (nowMs - lastArrivalMs_);
  if (left < 0) return 0;
  return static_cast<int>(left);
}

void KeyDecoder::discard(std::size_t count) {
  start_ += count;
  // Compact now and then, so that a long paste costs linear time.
  if (start_ == pending_.size()) {
    pending_.clear();
    start_ = 0;
  } else if (start_ > 4096 && start_ * 2 > pending_.size()) {
    pending_.erase(0, start_);
    start_ = 0;
  }
}
