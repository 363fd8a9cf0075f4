#pragma once
// A display file as a caller's ANSI terminal shows it, turned into text for
// the user's own terminal: every code page 437 byte becomes its glyph (also
// the codes below 32 and 127, which a BBS terminal draws as symbols), the
// sequences of the DOS ANSI driver stay (display_scanner.h), the
// clear-screen sequence is followed by a cursor home (which the DOS driver
// implied), CR LF or a bare LF becomes a line feed, and the file ends at its first
// Ctrl-Z, where DOS viewers stop.

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "viewer/display_scanner.h"
#include "viewer/glyph_runs.h"
#include "viewer/terminal_stretches.h"

class TerminalView {
 public:
  // glyphs: the bytes that show each code (Cp437GlyphsIn).
  explicit TerminalView(const std::array<std::string, 256>& glyphs);

  // Converts the next piece of a file. A sequence or a line end cut between
  // two pieces is held back until the next piece.
  void feed(std::string_view bytes);
  // The end of the file: what was held back, then the colours reset.
  void finish();
  // True once the file's Ctrl-Z was met: the rest is not shown.
  bool ended() const { return scanner_.ended(); }

  // The text converted since the output was last taken.
  std::string_view output() const { return std::string_view(buffer_.get(), used_); }
  void clearOutput() { used_ = 0; }

 private:
  // The scanner's sink, writing into the output.
  class Output;

  // Room for `bytes` more bytes of output: where they go.
  char* room(std::size_t bytes) {
    if (capacity_ - used_ < bytes) grow(bytes);
    return buffer_.get() + used_;
  }
  void grow(std::size_t bytes);
  // Appends a piece of at most a sequence's length without a call.
  void appendShort(std::string_view bytes) {
    CopyShort(room(bytes.size()), bytes);
    used_ += bytes.size();
  }
  static void CopyShort(char* to, std::string_view bytes) {
    const char* from = bytes.data();
    const std::size_t size = bytes.size();
    if (size >= 8) {
      for (std::size_t at = 0; at + 8 < size; at += 8) std::memcpy(to + at, from + at, 8);
      std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + size - 4, from + size - 4, 4);
    } else {
      for (std::size_t at = 0; at < size; ++at) to[at] = from[at];
    }
  }
  // The glyphs of `codes`, every one of them or (kRun) up to the first byte
  // that ends a run; returns how many codes were taken.
  template <bool kRun>
  std::size_t appendGlyphs(std::string_view codes);

  const std::array<std::string, 256>& glyphs_;
  std::array<PackedGlyph, 256> packed_{};
  bool allPacked_ = true;   // every glyph fits kPackedGlyphWidth
  std::size_t widest_ = 1;  // bytes of the longest glyph
  bool asciiAsIs_ = true;   // the codes 32-126 show as themselves
  bool convertRuns_ = true;  // runs go through convert_
  GlyphRunConverter convert_;  // at the vector level in force when made
  StretchConverter stretch_;   // the same
  DisplayScanner scanner_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
};
