#pragma once
// A display as one self-contained HTML page: the cells of a caller's screen
// (caller_screen.h) in a preformatted block, each run of one attribute a
// span with the colours as CSS classes, the 16 DOS colours, bold as the
// bright foregrounds, blink as a CSS animation (left still for a reader who
// asks for reduced motion). Every code page 437 code becomes its glyph from
// the one glyph table, and every character that HTML gives a meaning
// (& < > ") is written as its entity, in the text as in the title: nothing
// in a display file reaches the page as markup. The page needs no script,
// and its content security policy allows none.

#include <cstdint>
#include <functional>
#include <string_view>

#include "generator/caller_screen.h"

// The colour 0-15 of the DOS text screen (0 black, 1 blue ... 6 brown, 7
// light grey, 8 dark grey ... 15 white) as 0xRRGGBB.
std::uint32_t DosColour(int colour);

// Writes the page in pieces to `write`. `title` is code page 437 text (a
// SAUCE title, a file name).
void WriteDisplayWebPage(const CallerScreen& screen, std::string_view title,
                         const std::function<void(std::string_view)>& write);
