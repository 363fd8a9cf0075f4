#pragma once
// How a cell's attribute byte and character look on a terminal: colour pair,
// video attributes and glyph. Pure functions, so the choices can be tested
// without a terminal; the terminal backend applies them through curses.

#include <cstdint>

// What colours the terminal can show.
enum class ColourDepth {
  None,        // no colours: attributes become bold, reverse, underline, blink
  Eight,       // eight colours; bright foregrounds through bold
  EightTight,  // the same with only 64 colour pairs: pair 0 is grey on black
  Sixteen,     // sixteen colours; bright foregrounds as colours 8-15
};

// The video attributes and colour pair of one attribute byte.
struct CellLook {
  int pair = 0;  // colour pair number (0 with ColourDepth::None)
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool hidden = false;  // the character cannot be seen: show a blank
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// curses colour number (COLOR_BLACK ... COLOR_WHITE, 0-7) of a PC colour
// 0-7: the PC counts blue as 1 and red as 4, curses the other way round.
int CursesColourOfPc(int pcColour);

// One colour pair per combination of the PC foregrounds (8 or 16) and the 8
// backgrounds, numbered from 1; pair 0 keeps the terminal's own colours.
// Terminals with only 64 pairs (xterm, screen, linux) need pair 0 too: with
// EightTight it is grey on black (the terminal is told so), which costs a
// few bytes per update to spell out.
int ColourPairsNeeded(ColourDepth depth);  // highest pair number + 1
int PairOf(int foreground, int background, ColourDepth depth);
// The foreground and background (curses colours) of a pair number.
struct PairColours {
  int foreground = 0;
  int background = 0;
};
PairColours ColoursOfPair(int pair, ColourDepth depth);

// The look of an attribute byte (bits 0-3 foreground, 4-6 background,
// 7 blink). Without colours, dark backgrounds (black, blue) show as normal
// video and every other background as reverse video, so that highlight bars
// and window bodies stay distinct; blue on black shows underlined, as on the
// PC's monochrome adapter.
CellLook LookOf(std::uint8_t attribute, ColourDepth depth);

// A glyph for terminals that cannot show Unicode: either a letter of the
// VT100 line-drawing set (for curses' ACS characters) or plain ASCII.
struct NarrowGlyph {
  char letter = ' ';
  bool lineDrawing = false;
  friend bool operator==(const NarrowGlyph&, const NarrowGlyph&) = default;
};
NarrowGlyph NarrowGlyphOf(std::uint8_t code);
