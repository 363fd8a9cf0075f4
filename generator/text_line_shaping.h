#pragma once
// What a bulletin line becomes in the display files when it holds a tab or
// a colour sequence. A tab is expanded to blanks up to the next multiple of
// 8 columns, counted from the start of the line. A colour sequence (ESC "["
// digits and ";" then "m") takes no column: the ANSI file keeps it, MONO
// and TEXT leave it out. Every other byte, control characters included,
// takes one column as it stands. A line with neither tab nor ESC needs none
// of this and is fitted as it is.

#include <cstddef>
#include <string>
#include <string_view>

// True when the line holds a tab or an ESC.
bool NeedsShaping(std::string_view line);

// The length of the colour sequence at the start of `text`, or 0 when it
// does not start with one.
std::size_t ColourSequenceLength(std::string_view text);

// The last colour sequence in `text`, or empty when it holds none.
std::string_view LastColourSequence(std::string_view text);

// The columns the whole line takes: tabs expanded, colour sequences none.
std::size_t LineColumns(std::string_view line);

// The line for MONO and TEXT: tabs expanded, colour sequences left out, at
// most `width` columns (not padded).
void ShapePlain(std::string_view line, std::size_t width, std::string& out);

// The line for ANSI: tabs expanded and colour sequences kept, up to `width`
// columns (not padded; a sequence after the last column kept is cut with
// the rest). Returns the columns it takes; `coloured` tells whether it kept
// a colour sequence.
std::size_t ShapeForAnsi(std::string_view line, std::size_t width, std::string& out, bool& coloured);
