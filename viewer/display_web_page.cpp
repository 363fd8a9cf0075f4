#include "viewer/display_web_page.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/text/cp437.h"

namespace {

constexpr std::array<std::uint32_t, 16> kDosColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The glyph of every code as it stands in the page: UTF-8, or the entity of
// a character that HTML reads as markup.
const std::array<std::string, 256>& pageGlyphs() {
  static const std::array<std::string, 256> glyphs = [] {
    std::array<std::string, 256> table;
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<std::uint8_t>(code);
      std::string& glyph = table[static_cast<std::size_t>(code)];
      switch (Cp437ToUnicode(byte)) {
        case U'&':
          glyph = "&amp;";
          break;
        case U'<':
          glyph = "&lt;";
          break;
        case U'>':
          glyph = "&gt;";
          break;
        case U'"':
          glyph = "&quot;";
          break;
        default:
          glyph = Cp437ToUtf8(byte);
          break;
      }
    }
    return table;
  }();
  return glyphs;
}

std::string cssColour(int colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(kDosColours[static_cast<std::size_t>(colour)]));
  return text;
}

// The style sheet: the block of cells, the sixteen foregrounds (f0-f15),
// the eight backgrounds (b0-b7) and the blink (k). Box characters join only
// when a row is no taller than their glyphs, and the backgrounds of two rows
// meet only when a row is no shorter than the glyphs' box: 1.15 em lies
// just inside the 1.164 em of DejaVu Sans Mono, the font Debian has.
std::string styleSheet(const PageLook& look) {
  std::string css =
      "body{margin:0;background:#000000}\n"
      "pre{display:inline-block;margin:0;padding:0;"
      "font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",\"Noto Sans Mono\",Consolas,"
      "\"Lucida Console\",\"Courier New\",monospace;font-size:16px;line-height:1.15;"
      "color:#AAAAAA;background:#000000}\n";
  for (int colour = 0; colour < 16; ++colour) {
    css += ".f" + std::to_string(colour) + "{color:" + cssColour(colour) + "}";
    if (colour < 8) css += ".b" + std::to_string(colour) + "{background:" + cssColour(colour) + "}";
    css += "\n";
  }
  // The VGA text screen blinks in cycles of 32 frames of 70 Hz: the
  // foreground shows for 16 and is gone for 16.
  css +=
      ".k{animation:blink 0.457s step-end infinite}\n"
      "@keyframes blink{50%{color:transparent}}\n"
      "@media (prefers-reduced-motion:reduce){.k{animation:none}}\n";
  if (look.iceColours) {
    for (int colour = 8; colour < 16; ++colour) {
      css += ".b" + std::to_string(colour) + "{background:" + cssColour(colour) + "}\n";
    }
  }
  // The ninth pixel column of a 9-pixel font: an eighth of a cell more.
  if (look.letterWidth == 9) css += "pre{letter-spacing:0.125ch}\n";
  return css;
}

void appendGlyphs(std::string& out, std::string_view codes) {
  for (const char c : codes) out += pageGlyphs()[static_cast<unsigned char>(c)];
}

void appendSpanStart(std::string& out, std::uint8_t attribute, bool iceColours) {
  out += "<span class=\"f" + std::to_string(attribute & 15) + " b" +
         std::to_string((attribute >> 4) & (iceColours ? 15 : 7));
  if ((attribute & 0x80) != 0 && !iceColours) out += " k";
  out += "\">";
}

constexpr std::size_t kPiece = 64 * 1024;

}  // namespace

std::uint32_t DosColour(int colour) { return kDosColours[static_cast<std::size_t>(colour & 15)]; }

DisplayWebPage::DisplayWebPage(std::string_view title, const PageLook& look, Write write)
    : write_(std::move(write)), look_(look) {
  out_ =
      "<!DOCTYPE html>\n"
      "<html>\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
      "<title>";
  appendGlyphs(out_, title);
  out_ += "</title>\n<style>\n" + styleSheet(look_) + "</style>\n</head>\n<body>\n<pre>";
}

void DisplayWebPage::row(std::span<const CallerCell> cells) {
  std::size_t column = 0;
  while (column < cells.size()) {
    const std::uint8_t attribute = cells[column].attribute;
    appendSpanStart(out_, attribute, look_.iceColours);
    for (; column < cells.size() && cells[column].attribute == attribute; ++column) {
      out_ += pageGlyphs()[cells[column].character];
    }
    out_ += "</span>";
  }
  out_ += "\n";
  flushIfFull();
}

void DisplayWebPage::flushIfFull() {
  if (out_.size() < kPiece) return;
  write_(out_);
  out_.clear();
}

void DisplayWebPage::finish() {
  out_ += "</pre>\n</body>\n</html>\n";
  write_(out_);
  out_.clear();
}

void WriteDisplayWebPage(const CallerScreen& screen, std::string_view title,
                         const std::function<void(std::string_view)>& write, const PageLook& look) {
  DisplayWebPage page(title, look, write);
  for (int row = 0; row < screen.rowCount(); ++row) {
    page.row(std::span<const CallerCell>(&screen.cell(row, 0), static_cast<std::size_t>(screen.columns())));
  }
  page.finish();
}
