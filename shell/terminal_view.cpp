#include "shell/terminal_view.h"

#include <cstring>

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// True when all eight bytes are printable ASCII (32-126).
bool allPrintableAscii(std::uint64_t word) {
  return ((word | (word - 32 * kOnes) | (word + kOnes)) & kHighs) == 0;
}

}  // namespace

class TerminalView::Output {
 public:
  Output(const TerminalView& view, std::string& out) : view_(view), out_(out) {}

  void text(std::string_view characters) { view_.appendGlyphs(characters, out_); }
  void lineEnd() { out_.push_back('\n'); }
  void sequence(const ControlSequence& sequence) {
    out_.append(sequence.bytes);
    // The DOS driver also homed the cursor on clearing the screen.
    if (sequence.final == 'J' && sequence.parameter(0, 0) == 2) out_.append("\x1b[H");
  }

 private:
  const TerminalView& view_;
  std::string& out_;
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

void TerminalView::appendGlyphs(std::string_view codes, std::string& out) const {
  if (!allPacked_) {
    for (const char c : codes) out += glyphs_[static_cast<unsigned char>(c)];
    return;
  }
  // Every glyph is copied as a whole packed entry and the output moves on by
  // its size: one store per code instead of an append. Runs of plain ASCII
  // go eight codes at a time.
  const std::size_t start = out.size();
  out.resize(start + codes.size() * widest_ + kPackedWidth);
  char* to = out.data() + start;
  const char* from = codes.data();
  const char* const end = from + codes.size();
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
      for (const char* stop = from + 8; from < stop; ++from) copyGlyph(*from);
    }
  }
  for (; from < end; ++from) copyGlyph(*from);
  out.resize(static_cast<std::size_t>(to - out.data()));
}

void TerminalView::feed(std::string_view bytes, std::string& out) {
  Output output(*this, out);
  scanner_.feed(bytes, output);
}

void TerminalView::finish(std::string& out) {
  Output output(*this, out);
  scanner_.finish(output);
  out.append("\x1b[0m");
}
