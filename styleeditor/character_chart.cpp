#include "styleeditor/character_chart.h"

#include <map>
#include <stdexcept>

#include "platform/text/cp437.h"
#include "toolkit/cells.h"
#include "toolkit/keyboard.h"
#include "toolkit/windows.h"

namespace {

// Code page 437 byte of each glyph. Byte 0 is left out: it shows as a blank,
// and a blank in the chart is byte 32.
const std::map<char32_t, char>& glyphBytes() {
  static const std::map<char32_t, char> table = [] {
    std::map<char32_t, char> bytes;
    for (int code = 1; code <= 255; ++code) {
      bytes.emplace(Cp437ToUnicode(static_cast<std::uint8_t>(code)), static_cast<char>(code));
    }
    return bytes;
  }();
  return table;
}

// Turns a line written with the glyphs it shows into its code page 437 bytes.
std::string cp437FromGlyphs(const std::string& utf8) {
  std::string bytes;
  for (std::size_t at = 0; at < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[at]);
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
      point = (point << 6) |
              (static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(i)]) & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    auto found = glyphBytes().find(point);
    if (found == glyphBytes().end()) throw std::logic_error("chart glyph outside code page 437");
    bytes += found->second;
  }
  return bytes;
}

std::string ch(int code) { return std::string(1, static_cast<char>(code)); }

// Lines 12 to 14: the control characters that show as symbols, the chart's
// name, and the rest of the Misc. list.
std::string controlLine(const std::string& first, const std::string& second,
                        const std::string& third) {
  return cp437FromGlyphs("│") + first + cp437FromGlyphs("│" + second + "│" + third + "│");
}

std::array<std::string, kChartLines> buildChart() {
  std::array<std::string, kChartLines> lines = {
      cp437FromGlyphs(
          "╔────────────────────────┬────────────────────────┬───────────────────────╗"),
      cp437FromGlyphs(
          "│       Double Line      │      Double/Single     │         Single        │"),
      cp437FromGlyphs(
          "│ ╔ 201 ═ 205 ╦ 203 ╗187 │ ╓ 214 ─ 196 ╥ 210 ╖183 │ ┌ 218 ─ 196 ┬ 194 ┐191│"),
      cp437FromGlyphs(
          "│ ║ 186 ╠ 204 ╬ 206 ╣185 │ ╟ 199       ╫ 215 ╢182 │ ├ 195 │ 179 ┼ 197 ┤180│"),
      cp437FromGlyphs(
          "│ ╚ 200       ╩ 202 ╝188 │ ╙ 211       ╨ 208 ╜189 │ └ 192       ┴ 193 ┘217│"),
      cp437FromGlyphs(
          "├────────────────────────╪────────────────────────╪───────────────────────┤"),
      cp437FromGlyphs(
          "│     Single/Double      │         Block          │         Misc.         │"),
      cp437FromGlyphs(
          "│ ╒ 213 ╤ 209 ╕ 184 │179 │   █ 219 ▄ 220 ▀ 223    │⌂ 127 ¥ 157 ⌐ 169 ¬ 170│"),
      cp437FromGlyphs(
          "│ ╞ 198 ╪ 216 ╡ 181 ─196 │    ▌221 ▐ 222 ■ 254    │« 174 » 175 ß 225 Γ 226│"),
      cp437FromGlyphs(
          "│ ╘ 212 ╧ 207 ╛ 190      │   ░ 176 ▒ 177 ▓ 178    │π 227 Σ 228 σ 229 τ 231│"),
      cp437FromGlyphs(
          "├────────────────────────╪────────────────────────┤Φ 232 Θ 233 Ω 234 δ 235│"),
      controlLine(" " + ch(1) + " 1  " + ch(2) + " 2  " + ch(3) + " 3  " + ch(4) + "  4    ",
                  " VixoStyle Character    ", "∞ 236 φ 237 ε 238 ≡ 240"),
      controlLine(" " + ch(5) + " 5  " + ch(6) + " 6  " + ch(17) + " 17 " + ch(16) + " 16    ",
                  " Set Selection Table    ", "≥ 242 ≤ 243 ⌠ 244 ⌡ 245"),
      controlLine(" " + ch(30) + " 30 " + ch(31) + " 31" + std::string(14, ' '),
                  std::string(24, ' '), "÷ 246 ≈ 247 ° 248 ∙ 249"),
      cp437FromGlyphs(
          "│CAUTION! These chars can│                        │· 250 √ 251 ⁿ 252 ² 253│"),
      // Character 255 shows as a blank; it stands between "254 " and " 255".
      cp437FromGlyphs(
          "│cause weird results!    │  Press Esc to Return   │■ 254 \u00A0 255 (Blank)    │"),
      cp437FromGlyphs(
          "╚────────────────────────┴────────────────────────┴───────────────────────╝"),
  };
  for (const std::string& line : lines) {
    if (line.size() != kChartWidth) throw std::logic_error("chart line not 75 characters wide");
  }
  return lines;
}

// Rows 1-19, the whole width, over whatever screen F2 interrupted.
constexpr WindowPlace kChartWindow{1, 1, 19, 80};

}  // namespace

const std::array<std::string, kChartLines>& CharacterChartLines() {
  static const std::array<std::string, kChartLines> lines = buildChart();
  return lines;
}

void showCharacterChart() {
  const ScopedWindow window(kChartWindow, ColourAttr(15, 2), 1, 0, 0);
  const auto& lines = CharacterChartLines();
  for (int row = 1; row <= kChartLines; ++row) {
    WindowCentre(row, lines[static_cast<std::size_t>(row - 1)]);
  }
  WaitForEsc();
}
