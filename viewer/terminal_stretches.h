#pragma once
// The stretch of a display from where a run starts, converted for the
// terminal in one pass: the glyphs of its runs, its line ends (as LF) and
// the sequences the scanner keeps as they stand, known by the recent table
// or by their shape. A display row is a few runs between a few such
// sequences; read this way it takes no call and no decision of the scanner.

#include <cstddef>

#include "platform/text/vector_instructions.h"
#include "viewer/glyph_runs.h"
#include "viewer/recent_sequences.h"

// How many bytes a stretch must have left to read on: a whole block of the
// widest vector (32 bytes), and from any code in it one more such block, for
// the copy behind a glyph, or a recent sequence's width. Nearer the end a
// stretch stops where a run could still go on, and the run converter takes
// over.
inline constexpr std::size_t kStretchLookahead = 2 * 32;
static_assert(display_scanning::RecentSequences::kWidth <= 32);

// Writes the stretch at the start of `codes` to `to`. It ends at the first
// byte that ends a run (display_scanning::EndsRun) and is neither a line end
// (CR LF or a bare LF) nor a kept sequence of at most 16 bytes: one that
// `recent` knows (the scanner's table never holds one that erases the
// display, which the terminal view follows with a cursor home) or one of
// plain parameters whose final is kept with any of them. Fewer than
// kStretchLookahead bytes before the end it stops at any code: the rest of a
// run, or of a kept sequence, is then plain characters.
// The table must show the codes 32 to 126 as themselves; `to` must have room
// for size times the widest glyph plus kGlyphRunSlack. Every level writes the
// same bytes.
using StretchConverter = GlyphRun (*)(const char* codes, std::size_t size, char* to, const PackedGlyph* table,
                                      const display_scanning::RecentSequences& recent);
StretchConverter StretchConverterFor(VectorLevel level);
