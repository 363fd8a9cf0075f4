#include "viewer/display_scanner.h"

#include <cstdint>
#include <cstring>

namespace display_scanning {

namespace {

// Erasing the display keeps only its three forms of the driver's kind (to
// the end, from the start, all): ESC [3J would erase the viewer's
// scrollback.
bool kept(const ControlSequence& sequence) {
  if (KeptWithAnyParameters(sequence.final)) return true;
  if (sequence.final != 'J') return false;
  const SequenceParameters parameters(sequence);
  return parameters.count() <= 1 && parameters.at(0, 0) <= 2;
}

}  // namespace

Shape ShapeAt(std::string_view bytes, bool atEnd, ControlSequence& sequence, std::size_t& length) {
  if (bytes.size() < 2) return atEnd ? Shape::NotOne : Shape::Unfinished;
  // Only control sequences: the DOS driver shows an ESC of anything else
  // as its glyph, and what follows as text.
  if (bytes[1] != '[') return Shape::NotOne;
  const ControlSequenceShape shape = ReadControlSequence(bytes, kLongestSequence);
  switch (shape.end) {
    case ControlSequenceShape::End::Final:
      length = shape.length;
      if (!shape.plainParameters) return Shape::Dropped;  // not the DOS driver's
      sequence.final = shape.final;
      sequence.bytes = bytes.substr(0, length);
      return kept(sequence) ? Shape::Kept : Shape::Dropped;
    case ControlSequenceShape::End::Open:
      return atEnd ? Shape::NotOne : Shape::Unfinished;
    case ControlSequenceShape::End::Broken:
    case ControlSequenceShape::End::TooLong:
      break;
  }
  return Shape::NotOne;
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
