#pragma once
// What one row of bulletin text becomes in the display files. MONO and TEXT
// show its visible characters; the ANSI file shows them with the colour
// changes among them, each as its colour sequence. A row of plain text (no
// tab, no code) is the line as read and is fitted as it is.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "generator/board_codes.h"

// The colours of a wrapped line, carried from one of its rows to the next.
struct CarriedColours {
  bool inForce = false;  // a colour change of the line came before this row
  LineColours colours;   // after the row written last
};

// The text of one display row.
struct RowText {
  std::string_view cells;  // the visible characters (tabs expanded, codes left out)
  std::span<const ColourChange> changes;
  std::string_view sequences;  // the bytes of Sequence changes
  // For a row of a wrapped line: the colours the line's rows hand on. The
  // ANSI row starts with the colour in force when inForce, and leaves its
  // own colours there.
  CarriedColours* carried = nullptr;

  bool plain() const { return changes.empty() && (carried == nullptr || !carried->inForce); }
};

// The last colour sequence in `text`, or empty when it holds none.
std::string_view LastColourSequence(std::string_view text);

// Appends the row's text for ANSI to `out`: its cells up to `width`, with the
// colour changes that stand before column `width` (those after it are cut
// with the rest), each as its sequence. `colours` comes in as the colours at
// the start and goes out as those after the last change written. Returns the
// columns written.
std::size_t ShapeForAnsi(const RowText& row, std::size_t width, LineColours& colours, std::string& out);
