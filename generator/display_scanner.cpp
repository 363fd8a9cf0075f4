#include "generator/display_scanner.h"

#include <cstdint>
#include <cstring>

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
    case 'J':
      return sequence.count <= 1 && sequence.parameter(0, 0) <= 2;
    default:
      return false;
  }
}

constexpr int kLargestParameter = 9999;

// Fills the parameters of a sequence whose parameter bytes are digits and
// semicolons only.
void readParameters(std::string_view parameters, ControlSequence& sequence) {
  if (parameters.empty()) return;
  int value = -1;
  for (const char c : parameters) {
    if (c == ';') {
      if (sequence.count < kMostSequenceParameters) sequence.values[sequence.count] = value;
      ++sequence.count;
      value = -1;
    } else {
      value = value < 0 ? 0 : value;
      value = value * 10 + (c - '0');
      if (value > kLargestParameter) value = kLargestParameter;
    }
  }
  if (sequence.count < kMostSequenceParameters) sequence.values[sequence.count] = value;
  ++sequence.count;
  if (sequence.count > kMostSequenceParameters) sequence.count = kMostSequenceParameters;
}

}  // namespace

Shape ShapeAt(std::string_view bytes, bool atEnd, ControlSequence& sequence, std::size_t& length) {
  if (bytes.size() < 2) return atEnd ? Shape::NotOne : Shape::Unfinished;
  if (bytes[1] != '[') return Shape::NotOne;
  bool plainParameters = true;  // digits and semicolons only
  std::size_t at = 2;
  for (; at < bytes.size() && at < kLongestSequence; ++at) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (c >= 0x30 && c <= 0x3F) {
      if (!((c >= '0' && c <= '9') || c == ';')) plainParameters = false;
    } else if (c >= 0x20 && c <= 0x2F) {
      plainParameters = false;  // an intermediate byte: not the DOS driver's
    } else if (c >= 0x40 && c <= 0x7E) {
      length = at + 1;
      if (!plainParameters) return Shape::Dropped;
      sequence.final = static_cast<char>(c);
      readParameters(bytes.substr(2, at - 2), sequence);
      sequence.bytes = bytes.substr(0, length);
      return kept(sequence) ? Shape::Kept : Shape::Dropped;
    } else {
      return Shape::NotOne;
    }
  }
  if (at >= kLongestSequence || atEnd) return Shape::NotOne;
  return Shape::Unfinished;
}

std::size_t PlainRunLength(std::string_view bytes) {
  // Eight bytes at a time while none of them is below 32 (the three that
  // end a run, ESC, CR and Ctrl-Z, are control codes): a display is mostly
  // text and frame characters.
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const auto endsRun = [](char c) { return c == '\x1b' || c == '\r' || c == '\x1a'; };
  const char* data = bytes.data();
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, data + at, 8);
    if (((word - 32 * kOnes) & ~word & kHighs) == 0) continue;
    for (std::size_t k = at; k < at + 8; ++k) {
      if (endsRun(data[k])) return k;
    }
  }
  for (; at < bytes.size(); ++at) {
    if (endsRun(data[at])) return at;
  }
  return at;
}

}  // namespace display_scanning
