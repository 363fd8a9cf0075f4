#include "generator/display_scanner.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kLargestParameter = 9999;

// The bytes of a control sequence by what they may be there.
enum class ByteKind : unsigned char { Invalid, Plain, Private, Intermediate, Final };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
  std::array<ByteKind, 256> kinds{};
  for (int c = 0x20; c <= 0x2F; ++c) kinds[static_cast<std::size_t>(c)] = ByteKind::Intermediate;
  for (int c = 0x30; c <= 0x3F; ++c) kinds[static_cast<std::size_t>(c)] = ByteKind::Private;
  for (int c = '0'; c <= '9'; ++c) kinds[static_cast<std::size_t>(c)] = ByteKind::Plain;
  kinds[';'] = ByteKind::Plain;
  for (int c = 0x40; c <= 0x7E; ++c) kinds[static_cast<std::size_t>(c)] = ByteKind::Final;
  return kinds;
}();

}  // namespace

SequenceParameters::SequenceParameters(const ControlSequence& sequence) {
  const std::string_view parameters = sequence.bytes.substr(2, sequence.bytes.size() - 3);
  if (parameters.empty()) return;
  int value = -1;
  for (const char c : parameters) {
    if (c == ';') {
      if (count_ < kMostSequenceParameters) values_[count_++] = value;
      value = -1;
    } else {
      value = value < 0 ? c - '0' : value * 10 + (c - '0');
      if (value > kLargestParameter) value = kLargestParameter;
    }
  }
  if (count_ < kMostSequenceParameters) values_[count_++] = value;
}

namespace display_scanning {

namespace {

// The sequences of the DOS ANSI driver that a modern terminal understands
// the same way. Erasing the display keeps only its three forms of the
// driver's kind (to the end, from the start, all): ESC [3J would erase the
// viewer's scrollback.
bool kept(const ControlSequence& sequence) {
  switch (sequence.final) {
    case 'm':
    case 'K':
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'f':
    case 's':
    case 'u':
      return true;
    case 'J': {
      const SequenceParameters parameters(sequence);
      return parameters.count() <= 1 && parameters.at(0, 0) <= 2;
    }
    default:
      return false;
  }
}

}  // namespace

Shape ShapeAt(std::string_view bytes, bool atEnd, ControlSequence& sequence, std::size_t& length) {
  if (bytes.size() < 2) return atEnd ? Shape::NotOne : Shape::Unfinished;
  if (bytes[1] != '[') return Shape::NotOne;
  const std::size_t end = bytes.size() < kLongestSequence ? bytes.size() : kLongestSequence;
  std::size_t at = 2;
  // Digits and semicolons first: the parameters of the driver's sequences.
  while (at < end && kByteKinds[static_cast<unsigned char>(bytes[at])] == ByteKind::Plain) ++at;
  bool plainParameters = true;
  for (; at < end; ++at) {
    switch (kByteKinds[static_cast<unsigned char>(bytes[at])]) {
      case ByteKind::Plain:
        break;
      case ByteKind::Private:
      case ByteKind::Intermediate:
        plainParameters = false;  // not the DOS driver's
        break;
      case ByteKind::Final:
        length = at + 1;
        if (!plainParameters) return Shape::Dropped;
        sequence.final = bytes[at];
        sequence.bytes = bytes.substr(0, length);
        return kept(sequence) ? Shape::Kept : Shape::Dropped;
      case ByteKind::Invalid:
        return Shape::NotOne;
    }
  }
  if (end == kLongestSequence || atEnd) return Shape::NotOne;
  return Shape::Unfinished;
}

std::size_t PlainRunLength(std::string_view bytes) {
  // Eight bytes at a time while none of them is below 32 (the bytes that
  // end a run, ESC, CR, LF and Ctrl-Z, are control codes): a display is mostly
  // text and frame characters.
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const char* data = bytes.data();
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, data + at, 8);
    if (((word - 32 * kOnes) & ~word & kHighs) == 0) continue;
    for (std::size_t k = at; k < at + 8; ++k) {
      if (EndsRun(data[k])) return k;
    }
  }
  for (; at < bytes.size(); ++at) {
    if (EndsRun(data[at])) return at;
  }
  return at;
}

}  // namespace display_scanning
