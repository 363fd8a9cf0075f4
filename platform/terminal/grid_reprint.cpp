#include "platform/terminal/grid_reprint.h"

#include "platform/text/cp437.h"

namespace {

constexpr std::uint8_t kDefaultAttribute = 7;  // grey on black
const std::string kDefaultRendition = "\x1b[0m";

bool IsBlank(std::uint8_t character) { return character == 32 || character == 0 || character == 255; }

// A cell whose foreground is its background colour shows nothing.
bool InvisibleCell(const ScreenCell& cell) {
  return (cell.attribute & 0x0F) == ((cell.attribute >> 4) & 0x07);
}

bool ShowsNothingOfItsOwn(const ScreenCell& cell) {
  return cell.attribute == kDefaultAttribute && IsBlank(cell.character);
}

// The PC's own grey on black is the terminal's default rendition.
std::string CellRendition(const ScreenCell& cell, const ReprintTerminal& terminal) {
  return cell.attribute == kDefaultAttribute ? kDefaultRendition : RenditionOf(cell.attribute, terminal);
}

// The terminal colour numbers 0-15 in SGR: 30-37 and 90-97 for
// foregrounds, 40-47 for backgrounds.
std::string ForegroundCode(int colour) { return std::to_string(colour < 8 ? 30 + colour : 90 + colour - 8); }
std::string BackgroundCode(int colour) { return std::to_string(40 + colour); }

}  // namespace

std::string RenditionOf(std::uint8_t attribute, const ReprintTerminal& terminal) {
  const CellLook look = LookOf(attribute, terminal.depth);
  std::string codes = "0";
  if (look.bold) codes += ";1";
  if (look.underline) codes += ";4";
  if (look.blink) codes += ";5";
  if (look.reverse) codes += ";7";
  if (terminal.depth != ColourDepth::None) {
    const PairColours colours = ColoursOfPair(look.pair, terminal.depth);
    codes += ";" + ForegroundCode(colours.foreground) + ";" + BackgroundCode(colours.background);
  }
  return "\x1b[" + codes + "m";
}

std::string ReprintedRow(const ScreenCell* cells, int count, const ReprintTerminal& terminal) {
  int end = count;
  while (end > 0 && ShowsNothingOfItsOwn(cells[end - 1])) --end;
  std::string out;
  std::string rendition = kDefaultRendition;  // what the terminal uses now
  bool lineDrawing = false;
  for (int index = 0; index < end; ++index) {
    const ScreenCell& cell = cells[index];
    const std::string wanted = CellRendition(cell, terminal);
    if (wanted != rendition) {
      out += wanted;
      rendition = wanted;
    }
    const std::uint8_t code = InvisibleCell(cell) ? std::uint8_t{32} : cell.character;
    if (terminal.unicode && !terminal.wideGlyph[code]) {
      out += Cp437ToUtf8(code);
      continue;
    }
    const NarrowGlyph glyph = NarrowGlyphOf(code);
    const bool drawn = glyph.lineDrawing && !terminal.enterLineDrawing.empty();
    if (drawn != lineDrawing) {
      out += drawn ? terminal.enterLineDrawing : terminal.leaveLineDrawing;
      lineDrawing = drawn;
    }
    out.push_back(glyph.lineDrawing && !drawn ? '+' : glyph.letter);
  }
  if (lineDrawing) out += terminal.leaveLineDrawing;
  if (rendition != kDefaultRendition) out += kDefaultRendition;
  return out;
}

std::string ReprintedGrid(const std::array<ScreenCell, kScreenCells>& cells, int cursorRow, int cursorColumn,
                          const ReprintTerminal& terminal) {
  std::string text;
  for (int row = 0; row < kScreenRows; ++row) {
    if (row > 0) text += "\r\n";
    const ScreenCell* first = &cells[static_cast<std::size_t>(row * kScreenColumns)];
    text += ReprintedRow(first, kScreenColumns, terminal);
    if (ShowsNothingOfItsOwn(first[kScreenColumns - 1])) text += "\x1b[K";
  }
  text += "\r";
  if (cursorRow < kScreenRows) text += "\x1b[" + std::to_string(kScreenRows - cursorRow) + "A";
  if (cursorColumn > 1) text += "\x1b[" + std::to_string(cursorColumn - 1) + "C";
  return text;
}
