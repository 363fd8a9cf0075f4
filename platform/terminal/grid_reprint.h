#pragma once
// The grid written out as text with its colours, for the terminal's normal
// screen once the program has left full-screen mode: before a child process
// runs (the command shell shows its own screen above the prompt) and at the
// end of a run that leaves its last screen standing (borduro's farewell).
// Pure functions of the cells and of what the terminal can show, so the
// bytes can be tested without a terminal.

#include <array>
#include <string>

#include "platform/terminal/screen.h"
#include "platform/terminal/terminal_look.h"

// What the terminal can show, as the terminal backend found it.
struct ReprintTerminal {
  ColourDepth depth = ColourDepth::Sixteen;
  bool unicode = true;                // UTF-8 glyphs; otherwise NarrowGlyphOf
  std::array<bool, 256> wideGlyph{};  // glyphs a UTF-8 terminal shows two columns wide
  // The terminal's switch to and from its line-drawing set; without one,
  // line-drawing glyphs are written as "+".
  std::string enterLineDrawing;
  std::string leaveLineDrawing;
};

// The select graphic rendition that gives an attribute byte its look:
// colours as the curses pairs of the backend give them (explicit colour
// numbers), and bold, blink, reverse and underline where the look has them.
std::string RenditionOf(std::uint8_t attribute, const ReprintTerminal& terminal);

// One row of cells: every glyph in its colours, the rendition sent only
// where the look changes. Cells in the PC's default grey on black are
// written in the terminal's default rendition, and blanks of that kind at
// the end of the row are left out; text in its own background colour is
// written as blanks, so it cannot turn up where the screen showed none. The
// row ends in the terminal's default rendition.
std::string ReprintedRow(const ScreenCell* cells, int count, const ReprintTerminal& terminal);

// The whole grid for the normal screen, with the cursor put where the
// program has it (1-based row and column). Rows follow each other with line
// breaks, so what the terminal showed before scrolls up rather than being
// overwritten; the rest of a row that ends early is erased, in case old text
// stood there. A row written to its last column is not erased after, since
// the terminal's cursor then still stands on that column.
std::string ReprintedGrid(const std::array<ScreenCell, kScreenCells>& cells, int cursorRow, int cursorColumn,
                          const ReprintTerminal& terminal);
