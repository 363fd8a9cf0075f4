#include "support/screen_picture.h"

#include <cstdio>
#include <sstream>

#include "platform/terminal/runtime.h"
#include "platform/text/cp437.h"

namespace {

// The glyphs of a UTF-8 row, one string each.
std::vector<std::string> Glyphs(const std::string& utf8) {
  std::vector<std::string> glyphs;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    glyphs.push_back(utf8.substr(i, length));
    i += length;
  }
  return glyphs;
}

const ScreenCell* CellAt(int row, int col) { return TheScreen().cellAt(row, col); }

std::string ActualText(int row, int left, std::size_t width) {
  std::string out;
  for (std::size_t i = 0; i < width; ++i) {
    const ScreenCell* cell = CellAt(row, left + static_cast<int>(i));
    out += cell ? Cp437ToUtf8(cell->character) : "\xE2\x88\x85";  // outside the grid: ∅
  }
  return out;
}

std::string Hex(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
  return text;
}

}  // namespace

::testing::AssertionResult ScreenShows(const ScreenPicture& picture) {
  std::map<int, char> letterOf;
  for (const auto& [letter, attr] : picture.legend) letterOf.emplace(attr, letter);
  // Attributes the legend does not name get letters of their own in the
  // printed grid, so that it can be taken over as the literal.
  std::string spareLetters;
  for (char letter : std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
    if (picture.legend.count(letter) == 0) spareLetters += letter;
  }
  std::map<int, char> unnamed;

  std::ostringstream expectedGrid;
  std::ostringstream actualGrid;
  bool same = true;
  for (std::size_t i = 0; i < picture.text.size(); ++i) {
    const int row = picture.top + static_cast<int>(i);
    const std::size_t width = Glyphs(picture.text[i]).size();
    const std::string actual = ActualText(row, picture.left, width);
    const bool rowSame = actual == picture.text[i];
    same = same && rowSame;
    expectedGrid << (rowSame ? "  " : "> ") << picture.text[i] << "\n";
    actualGrid << (rowSame ? "  " : "> ") << actual << "\n";
  }
  if (!picture.attributes.empty()) {
    expectedGrid << "attributes:\n";
    actualGrid << "attributes:\n";
    for (std::size_t i = 0; i < picture.attributes.size(); ++i) {
      const int row = picture.top + static_cast<int>(i);
      const std::string& letters = picture.attributes[i];
      std::string actual;
      bool rowSame = true;
      for (std::size_t c = 0; c < letters.size(); ++c) {
        const ScreenCell* cell = CellAt(row, picture.left + static_cast<int>(c));
        const int attr = cell ? cell->attribute : -1;
        const auto named = letterOf.find(attr);
        if (named != letterOf.end()) {
          actual += named->second;
        } else {
          if (unnamed.count(attr) == 0) {
            const char spare = unnamed.size() < spareLetters.size() ? spareLetters[unnamed.size()] : '?';
            unnamed.emplace(attr, spare);
          }
          actual += unnamed[attr];
        }
        const auto wanted = picture.legend.find(letters[c]);
        if (wanted == picture.legend.end() || wanted->second != attr) rowSame = false;
      }
      same = same && rowSame;
      expectedGrid << (rowSame ? "  " : "> ") << letters << "\n";
      actualGrid << (rowSame ? "  " : "> ") << actual << "\n";
    }
  }
  if (same) return ::testing::AssertionSuccess();

  std::ostringstream message;
  message << "the screen from row " << picture.top << ", column " << picture.left
          << " differs (> marks a differing row)\nexpected:\n"
          << expectedGrid.str() << "actual:\n"
          << actualGrid.str();
  if (!picture.legend.empty()) {
    message << "legend:";
    for (const auto& [letter, attr] : picture.legend) message << " " << letter << "=" << Hex(attr);
    message << "\n";
  }
  if (!unnamed.empty()) {
    message << "attributes the legend does not name:";
    for (const auto& [attr, letter] : unnamed) {
      message << " " << letter << "=" << (attr < 0 ? std::string("outside the grid") : Hex(attr));
    }
    message << "\n";
  }
  return ::testing::AssertionFailure() << message.str();
}
