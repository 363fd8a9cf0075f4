#include "generator/text_line_shaping.h"

#include <algorithm>

namespace {

constexpr char kEscape = 27;

// The length of the colour sequence (ESC "[" digits and ";" then "m") at the
// start of `text`, or 0.
std::size_t ColourSequenceLength(std::string_view text) {
  if (text.size() < 3 || text[0] != kEscape || text[1] != '[') return 0;
  for (std::size_t at = 2; at < text.size(); ++at) {
    const char c = text[at];
    if (c == 'm') return at + 1;
    if (!((c >= '0' && c <= '9') || c == ';')) return 0;
  }
  return 0;
}

}  // namespace

std::string_view LastColourSequence(std::string_view text) {
  for (std::size_t at = text.size(); at > 0;) {
    --at;
    if (text[at] != kEscape) continue;
    const std::size_t length = ColourSequenceLength(text.substr(at));
    if (length > 0) return text.substr(at, length);
  }
  return std::string_view();
}

std::size_t ShapeForAnsi(const RowText& row, std::size_t width, LineColours& colours, std::string& out) {
  const std::size_t columns = std::min(row.cells.size(), width);
  std::size_t written = 0;
  for (const ColourChange& change : row.changes) {
    if (change.column >= width) break;
    // A conditional normal that finds nothing to undo sends nothing.
    if (change.kind == ColourChange::Kind::Set && change.when != 0 && (colours.colour & change.when) == 0) {
      continue;
    }
    out.append(row.cells.substr(written, change.column - written));
    written = change.column;
    ApplyColourChange(change, row.sequences, colours);
    if (change.kind == ColourChange::Kind::Sequence) {
      out.append(row.sequences.substr(change.offset, change.length));
    } else if (change.kind != ColourChange::Kind::Save) {
      out.append(AttributeSequence(colours.colour));
    }
  }
  out.append(row.cells.substr(written, columns - written));
  return columns;
}
