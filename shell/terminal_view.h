#pragma once
// A display file as a caller's ANSI terminal shows it, turned into text for
// the user's own terminal: every code page 437 byte becomes its glyph (also
// the codes below 32 and 127, which a BBS terminal draws as symbols), the
// sequences of the DOS ANSI driver stay (display_scanner.h), the
// clear-screen sequence is followed by a cursor home (which the DOS driver
// implied), CR LF becomes a line feed, and the file ends at its first
// Ctrl-Z, where DOS viewers stop.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "generator/display_scanner.h"

class TerminalView {
 public:
  // glyphs: the bytes that show each code (Cp437GlyphsIn).
  explicit TerminalView(const std::array<std::string, 256>& glyphs);

  // Converts the next piece of a file, appending to out. A sequence or a
  // line end cut between two pieces is held back until the next piece.
  void feed(std::string_view bytes, std::string& out);
  // The end of the file: what was held back, then the colours reset.
  void finish(std::string& out);
  // True once the file's Ctrl-Z was met: the rest is not shown.
  bool ended() const { return scanner_.ended(); }

 private:
  // The scanner's sink, writing into one output string.
  class Output;

  // Up to this many bytes per glyph are copied in one piece, with room for
  // the copy's whole width behind the output's end.
  static constexpr std::size_t kPackedWidth = 8;
  struct PackedGlyph {
    char bytes[kPackedWidth];
    std::uint8_t size;
  };

  void appendGlyphs(std::string_view codes, std::string& out) const;

  const std::array<std::string, 256>& glyphs_;
  std::array<PackedGlyph, 256> packed_{};
  bool allPacked_ = true;    // every glyph fits kPackedWidth
  std::size_t widest_ = 1;   // bytes of the longest glyph
  bool asciiAsIs_ = true;    // the codes 32-126 show as themselves
  DisplayScanner scanner_;
};
