#include "platform/terminal/terminal_look.h"

#include <array>

namespace {

// curses numbers its colours black, red, green, yellow, blue, magenta, cyan,
// white; the PC black, blue, green, cyan, red, magenta, brown, grey.
constexpr std::array<int, 8> kCursesOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// With EightTight, pair 0 stands for grey (7) on black, the combination at
// index 7.
constexpr int kGreyOnBlackIndex = 7;

int ForegroundCount(ColourDepth depth) { return depth == ColourDepth::Sixteen ? 16 : 8; }

CellLook MonochromeLook(int foreground, int background, bool blink) {
  CellLook look;
  look.blink = blink;
  if ((foreground & 7) == background && foreground < 8) {
    look.hidden = true;
  } else if (background <= 1) {
    look.bold = foreground >= 8;
    look.underline = background == 0 && (foreground & 7) == 1;
  } else {
    look.reverse = true;
  }
  return look;
}

}  // namespace

int CursesColourOfPc(int pcColour) { return kCursesOfPc[static_cast<std::size_t>(pcColour & 7)]; }

int ColourPairsNeeded(ColourDepth depth) {
  if (depth == ColourDepth::None) return 0;
  int combinations = ForegroundCount(depth) * 8;
  return depth == ColourDepth::EightTight ? combinations : combinations + 1;
}

int PairOf(int foreground, int background, ColourDepth depth) {
  if (depth == ColourDepth::None) return 0;
  int index = foreground + ForegroundCount(depth) * background;
  if (depth != ColourDepth::EightTight) return index + 1;
  if (index == kGreyOnBlackIndex) return 0;
  return index < kGreyOnBlackIndex ? index + 1 : index;
}

PairColours ColoursOfPair(int pair, ColourDepth depth) {
  int index = pair - 1;
  if (depth == ColourDepth::EightTight) {
    index = pair == 0 ? kGreyOnBlackIndex : (pair <= kGreyOnBlackIndex ? pair - 1 : pair);
  }
  int count = ForegroundCount(depth);
  int foreground = index % count;
  int background = index / count;
  int cursesForeground = CursesColourOfPc(foreground) + (foreground >= 8 ? 8 : 0);
  return PairColours{cursesForeground, CursesColourOfPc(background)};
}

CellLook LookOf(std::uint8_t attribute, ColourDepth depth) {
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  bool blink = (attribute & 0x80) != 0;
  if (depth == ColourDepth::None) return MonochromeLook(foreground, background, blink);
  CellLook look;
  look.blink = blink;
  if (depth != ColourDepth::Sixteen && foreground >= 8) {
    look.bold = true;
    foreground -= 8;
  }
  look.pair = PairOf(foreground, background, depth);
  return look;
}

NarrowGlyph NarrowGlyphOf(std::uint8_t code) {
  // Line drawing first: the double and mixed lines of code page 437 have no
  // VT100 equivalent and fall back to the single-line pieces of the same
  // shape.
  static const std::array<NarrowGlyph, 256> table = [] {
    std::array<NarrowGlyph, 256> glyphs{};
    for (int c = 32; c < 127; ++c) glyphs[static_cast<std::size_t>(c)] = {static_cast<char>(c), false};
    auto line = [&](int c, char letter) { glyphs[static_cast<std::size_t>(c)] = {letter, true}; };
    auto ascii = [&](int c, char letter) { glyphs[static_cast<std::size_t>(c)] = {letter, false}; };
    for (int c : {179, 186}) line(c, 'x');                         // │ ║
    for (int c : {196, 205}) line(c, 'q');                         // ─ ═
    for (int c : {218, 201, 213, 214}) line(c, 'l');               // ┌ ╔ ╒ ╓
    for (int c : {191, 187, 183, 184}) line(c, 'k');               // ┐ ╗ ╖ ╕
    for (int c : {192, 200, 211, 212}) line(c, 'm');               // └ ╚ ╙ ╘
    for (int c : {217, 188, 189, 190}) line(c, 'j');               // ┘ ╝ ╜ ╛
    for (int c : {195, 198, 199, 204}) line(c, 't');               // ├ ╞ ╟ ╠
    for (int c : {180, 181, 182, 185}) line(c, 'u');               // ┤ ╡ ╢ ╣
    for (int c : {193, 202, 207, 208}) line(c, 'v');               // ┴ ╩ ╧ ╨
    for (int c : {194, 203, 209, 210}) line(c, 'w');               // ┬ ╦ ╤ ╥
    for (int c : {197, 206, 215, 216}) line(c, 'n');               // ┼ ╬ ╫ ╪
    for (int c : {176, 177, 178}) line(c, 'a');                    // ░ ▒ ▓
    for (int c : {219, 220, 221, 222, 223, 254, 8}) line(c, '0');  // █ ▄ ▌ ▐ ▀ ■ ◘
    line(4, '`');                                                  // ♦
    for (int c : {7, 249, 250}) line(c, '~');                      // • ∙ ·
    for (int c : {24, 30}) line(c, '-');                           // ↑ ▲
    for (int c : {25, 31}) line(c, '.');                           // ↓ ▼
    for (int c : {26, 16}) line(c, '+');                           // → ►
    for (int c : {27, 17}) line(c, ',');                           // ← ◄
    line(248, 'f');                                                // °
    line(241, 'g');                                                // ±
    line(243, 'y');                                                // ≤
    line(242, 'z');                                                // ≥
    line(227, '{');                                                // π
    line(156, '}');                                                // £
    // Everything else: the nearest ASCII letter or sign.
    const char* const symbols = " oo*****#oo**dd*><|!PS-|^v><L-^v";  // 0-31
    for (int c = 0; c < 32; ++c) {
      if (!glyphs[static_cast<std::size_t>(c)].lineDrawing) ascii(c, symbols[c]);
    }
    ascii(127, '^');                                                               // ⌂
    const char* const latin = "CueaaaaceeeiiiAAEaAooouuyOUc}YPfaiounNao?--%%!<>";  // 128-175
    for (int c = 128; c < 176; ++c) {
      if (!glyphs[static_cast<std::size_t>(c)].lineDrawing) ascii(c, latin[c - 128]);
    }
    const char* const greek = "aBGpSsutFOOd8fen=gzy()/~f~~vn20";  // 224-254
    for (int c = 224; c < 255; ++c) {
      if (!glyphs[static_cast<std::size_t>(c)].lineDrawing) ascii(c, greek[c - 224]);
    }
    ascii(255, ' ');  // no-break space
    return glyphs;
  }();
  return table[code];
}
