#pragma once
// A display file as a caller's ANSI terminal shows it, turned into text for
// the user's own terminal: every code page 437 byte becomes its glyph (also
// the codes below 32 and 127, which a BBS terminal draws as symbols), the
// colour and cursor sequences stay, the clear-screen sequence is followed by
// a cursor home (which the DOS terminal implied), CR LF becomes a line feed.

#include <array>
#include <string>
#include <string_view>

class TerminalView {
 public:
  // glyphs: the bytes that show each code (Cp437GlyphsIn).
  explicit TerminalView(const std::array<std::string, 256>& glyphs) : glyphs_(glyphs) {}

  // Converts the next piece of a file, appending to out. A sequence or a
  // line end cut between two pieces is held back until the next piece.
  void feed(std::string_view bytes, std::string& out);
  // The end of the file: what was held back, then the colours reset.
  void finish(std::string& out);

 private:
  // Converts `bytes` from its start; returns how many bytes were taken. At
  // the end of a piece (atEnd false) an unfinished sequence is left.
  std::size_t convert(std::string_view bytes, bool atEnd, std::string& out);

  const std::array<std::string, 256>& glyphs_;
  std::string pending_;
};
