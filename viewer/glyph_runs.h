#pragma once
// The glyphs of a run of code page 437 codes, written into an output buffer
// with the vector instructions of the processor: printable ASCII, which
// shows as itself, is copied a vector at a time, and every other code is one
// store of its packed glyph from a table.

#include <cstddef>
#include <cstdint>

#include "platform/text/vector_instructions.h"

// A code's glyph in up to kPackedGlyphWidth bytes, copied as a whole entry
// (the output moves on by `size`).
inline constexpr std::size_t kPackedGlyphWidth = 8;
struct PackedGlyph {
  char bytes[kPackedGlyphWidth];
  std::uint8_t size;
};

// The output a conversion may write past the glyphs it leaves there: room
// for a whole vector or packed glyph.
inline constexpr std::size_t kGlyphRunSlack = 32;

struct GlyphRun {
  std::size_t taken = 0;    // codes converted
  std::size_t written = 0;  // bytes of glyphs written
};

// Writes the glyphs of `codes` to `to`: all of them or (stopAtRunEnd) up to
// the first ESC, CR, LF or Ctrl-Z. The table must show the codes 32 to 126
// as themselves; `to` must have room for size times the widest glyph plus
// kGlyphRunSlack. Every level writes the same bytes.
using GlyphRunConverter = GlyphRun (*)(const char* codes, std::size_t size, char* to,
                                       const PackedGlyph* table, bool stopAtRunEnd);
GlyphRunConverter GlyphRunConverterFor(VectorLevel level);
