#include "viewer/terminal_view.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// True when all eight bytes are printable ASCII (32-126): none ends a run.
bool allPrintableAscii(std::uint64_t word) {
  return ((word | (word - 32 * kOnes) | (word + kOnes)) & kHighs) == 0;
}

}  // namespace

class TerminalView::Output {
 public:
  explicit Output(TerminalView& view) : view_(view) {}

  std::size_t run(std::string_view rest) { return view_.appendGlyphs<true>(rest); }
  void text(std::string_view characters) { view_.appendGlyphs<false>(characters); }
  void lineEnd() {
    *view_.room(1) = '\n';
    ++view_.used_;
  }
  void sequence(const ControlSequence& sequence) {
    view_.appendShort(sequence.bytes);
    // The DOS driver also homed the cursor on clearing the screen.
    if (sequence.final == 'J' && SequenceParameters(sequence).at(0, 0) == 2) view_.appendShort("\x1b[H");
  }

 private:
  TerminalView& view_;
};

TerminalView::TerminalView(const std::array<std::string, 256>& glyphs) : glyphs_(glyphs) {
  for (std::size_t code = 0; code < 256; ++code) {
    const std::string& glyph = glyphs[code];
    if (glyph.size() > kPackedWidth) {
      allPacked_ = false;
      continue;
    }
    std::memcpy(packed_[code].bytes, glyph.data(), glyph.size());
    packed_[code].size = static_cast<std::uint8_t>(glyph.size());
    if (glyph.size() > widest_) widest_ = glyph.size();
    if (code >= 32 && code <= 126 && glyph != std::string(1, static_cast<char>(code))) asciiAsIs_ = false;
  }
}

void TerminalView::grow(std::size_t bytes) {
  const std::size_t capacity = std::max(2 * capacity_, used_ + bytes + 64 * 1024);
  auto larger = std::make_unique_for_overwrite<char[]>(capacity);
  if (used_ > 0) std::memcpy(larger.get(), buffer_.get(), used_);
  buffer_ = std::move(larger);
  capacity_ = capacity;
}

template <bool kRun>
std::size_t TerminalView::appendGlyphs(std::string_view codes) {
  const char* from = codes.data();
  const char* const end = from + codes.size();
  const auto endsHere = [&] { return kRun && display_scanning::EndsRun(*from); };
  if (!allPacked_) {
    for (; from < end && !endsHere(); ++from) appendShort(glyphs_[static_cast<unsigned char>(*from)]);
    return static_cast<std::size_t>(from - codes.data());
  }
  // Every glyph is copied as a whole packed entry and the output moves on by
  // its size: one store per code instead of an append. Runs of printable
  // ASCII go eight codes at a time.
  char* const start = room(codes.size() * widest_ + kPackedWidth);
  char* to = start;
  const auto copyGlyph = [&](char code) {
    const PackedGlyph& glyph = packed_[static_cast<unsigned char>(code)];
    std::memcpy(to, glyph.bytes, kPackedWidth);
    to += glyph.size;
  };
  if (asciiAsIs_) {
    while (end - from >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, from, 8);
      if (allPrintableAscii(word)) {
        std::memcpy(to, &word, 8);
        to += 8;
        from += 8;
        continue;
      }
      // A word with some other code: this word code by code.
      const char* const stop = from + 8;
      while (from < stop && !endsHere()) copyGlyph(*from++);
      if (from < stop) break;  // the run ended inside it
    }
  }
  while (from < end && !endsHere()) copyGlyph(*from++);
  used_ += static_cast<std::size_t>(to - start);
  return static_cast<std::size_t>(from - codes.data());
}

void TerminalView::feed(std::string_view bytes) {
  Output output(*this);
  scanner_.feed(bytes, output);
}

void TerminalView::finish() {
  Output output(*this);
  scanner_.finish(output);
  appendShort("\x1b[0m");
}
