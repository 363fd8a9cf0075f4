#include "support/screen_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "platform/terminal/runtime.h"
#include "platform/text/cp437.h"

namespace {

constexpr const char* kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string PathOf(const std::string& name) { return std::string(BBS_SCREENS_DIR) + "/" + name + ".txt"; }

std::string Hex(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
  return text;
}

std::string AreaLine(const ScreenArea& area) {
  return "area: " + std::to_string(area.rows) + " rows of " + std::to_string(area.columns) +
         " cells from row " + std::to_string(area.top) + ", column " + std::to_string(area.left);
}

// A picture as the file holds it; rows are kept between bars, so that no
// editor takes their trailing blanks away.
struct Picture {
  std::string area;
  std::vector<std::string> text;
  std::vector<std::string> attributes;
  std::map<int, char> letterOf;  // attribute -> letter
};

Picture PictureOfScreen(const ScreenArea& area, std::map<int, char> letterOf) {
  Picture picture;
  picture.area = AreaLine(area);
  std::map<char, bool> taken;
  for (const auto& [attribute, letter] : letterOf) taken[letter] = true;
  std::string spare;
  for (const char* letter = kLetters; *letter != '\0'; ++letter)
    if (!taken[*letter]) spare += *letter;
  std::size_t added = 0;
  for (int row = area.top; row < area.top + area.rows; ++row) {
    std::string text;
    std::string letters;
    for (int column = area.left; column < area.left + area.columns; ++column) {
      const ScreenCell* cell = TheScreen().cellAt(row, column);
      text += cell ? Cp437ToUtf8(cell->character) : "\xE2\x88\x85";  // outside the grid: ∅
      const int attribute = cell ? cell->attribute : -1;
      if (letterOf.count(attribute) == 0) {
        letterOf.emplace(attribute, added < spare.size() ? spare[added] : '?');
        ++added;
      }
      letters += letterOf[attribute];
    }
    picture.text.push_back(text);
    picture.attributes.push_back(letters);
  }
  picture.letterOf = std::move(letterOf);
  return picture;
}

std::string Written(const Picture& picture) {
  std::string out =
      "# A screen picture of the tests (tests/support/screen_file.h); BBS_WRITE_SCREENS=1\n"
      "# writes it again from the screen.\n";
  out += picture.area + "\ntext:\n";
  for (const std::string& row : picture.text) out += "|" + row + "|\n";
  out += "attributes:\n";
  for (const std::string& row : picture.attributes) out += "|" + row + "|\n";
  out += "legend:";
  std::map<char, int> byLetter;
  for (const auto& [attribute, letter] : picture.letterOf) byLetter[letter] = attribute;
  for (const auto& [letter, attribute] : byLetter)
    out += std::string(" ") + letter + "=" + (attribute < 0 ? std::string("none") : Hex(attribute));
  return out + "\n";
}

bool Read(const std::string& path, Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<std::string>* rows = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("area: ", 0) == 0) {
      picture.area = line;
    } else if (line == "text:") {
      rows = &picture.text;
    } else if (line == "attributes:") {
      rows = &picture.attributes;
    } else if (line.rfind("legend:", 0) == 0) {
      std::istringstream entries(line.substr(7));
      for (std::string entry; entries >> entry;) {
        if (entry.size() < 3 || entry[1] != '=') continue;
        const int attribute = entry.substr(2) == "none" ? -1 : std::stoi(entry.substr(2), nullptr, 16);
        picture.letterOf[attribute] = entry[0];
      }
    } else if (rows != nullptr && line.size() >= 2 && line.front() == '|' && line.back() == '|') {
      rows->push_back(line.substr(1, line.size() - 2));
    }
  }
  return true;
}

// The rows of `kind` that differ, expected above actual.
bool CompareRows(const char* kind, const std::vector<std::string>& expected,
                 const std::vector<std::string>& actual, int top, std::ostringstream& message) {
  bool same = expected.size() == actual.size();
  for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    const std::string wanted = i < expected.size() ? expected[i] : "(no row)";
    const std::string shown = i < actual.size() ? actual[i] : "(no row)";
    if (wanted == shown) continue;
    same = false;
    message << kind << " of row " << top + static_cast<int>(i) << ":\n  expected |" << wanted
            << "|\n  actual   |" << shown << "|\n";
  }
  return same;
}

}  // namespace

::testing::AssertionResult ScreenMatchesFile(const std::string& name, const ScreenArea& area) {
  const std::string path = PathOf(name);
  if (std::getenv("BBS_WRITE_SCREENS") != nullptr) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Written(PictureOfScreen(area, {}));
    return ::testing::AssertionSuccess() << "wrote " << path;
  }
  Picture expected;
  if (!Read(path, expected))
    return ::testing::AssertionFailure() << "no picture " << path << " (BBS_WRITE_SCREENS=1 writes it)";
  if (expected.area != AreaLine(area))
    return ::testing::AssertionFailure() << path << " holds " << expected.area << ", not " << AreaLine(area);
  // The screen's attributes in the letters of the file, so that only the
  // cells that changed show as changed.
  const Picture actual = PictureOfScreen(area, expected.letterOf);
  std::ostringstream message;
  const bool sameText = CompareRows("text", expected.text, actual.text, area.top, message);
  const bool sameAttributes =
      CompareRows("attributes", expected.attributes, actual.attributes, area.top, message);
  if (sameText && sameAttributes) return ::testing::AssertionSuccess();
  message << "legend of the screen:";
  for (const auto& [attribute, letter] : actual.letterOf)
    message << " " << letter << "=" << (attribute < 0 ? std::string("none") : Hex(attribute));
  return ::testing::AssertionFailure() << "the screen differs from " << path << "\n" << message.str();
}
