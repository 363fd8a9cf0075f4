#include "generator/text_line_shaping.h"

#include <cstring>

namespace {

constexpr char kTab = '\t';
constexpr char kEscape = 27;
constexpr std::size_t kTabStop = 8;

// Walks the line, calling `character(c)` for each byte that takes a column
// (a tab as its blanks) and `sequence(bytes)` for each colour sequence,
// until `width` columns are taken. Returns the columns taken.
template <typename Character, typename Sequence>
std::size_t Walk(std::string_view line, std::size_t width, Character character, Sequence sequence) {
  std::size_t column = 0;
  std::size_t at = 0;
  while (at < line.size() && column < width) {
    const char c = line[at];
    if (c == kEscape) {
      const std::size_t length = ColourSequenceLength(line.substr(at));
      if (length > 0) {
        sequence(line.substr(at, length));
        at += length;
        continue;
      }
    }
    if (c == kTab) {
      const std::size_t blanks = kTabStop - column % kTabStop;
      for (std::size_t i = 0; i < blanks && column < width; ++i, ++column) character(' ');
    } else {
      character(c);
      ++column;
    }
    ++at;
  }
  return column;
}

}  // namespace

bool NeedsShaping(std::string_view line) {
  return std::memchr(line.data(), kTab, line.size()) != nullptr ||
         std::memchr(line.data(), kEscape, line.size()) != nullptr;
}

std::size_t ColourSequenceLength(std::string_view text) {
  if (text.size() < 3 || text[0] != kEscape || text[1] != '[') return 0;
  for (std::size_t at = 2; at < text.size(); ++at) {
    const char c = text[at];
    if (c == 'm') return at + 1;
    if (!((c >= '0' && c <= '9') || c == ';')) return 0;
  }
  return 0;
}

std::string_view LastColourSequence(std::string_view text) {
  for (std::size_t at = text.size(); at > 0;) {
    --at;
    if (text[at] != kEscape) continue;
    const std::size_t length = ColourSequenceLength(text.substr(at));
    if (length > 0) return text.substr(at, length);
  }
  return std::string_view();
}

std::size_t LineColumns(std::string_view line) {
  if (!NeedsShaping(line)) return line.size();
  return Walk(
      line, static_cast<std::size_t>(-1), [](char) {}, [](std::string_view) {});
}

void ShapePlain(std::string_view line, std::size_t width, std::string& out) {
  out.clear();
  Walk(
      line, width, [&out](char c) { out.push_back(c); }, [](std::string_view) {});
}

std::size_t ShapeForAnsi(std::string_view line, std::size_t width, std::string& out, bool& coloured) {
  out.clear();
  coloured = false;
  return Walk(
      line, width, [&out](char c) { out.push_back(c); },
      [&out, &coloured](std::string_view sequence) {
        out.append(sequence);
        coloured = true;
      });
}
