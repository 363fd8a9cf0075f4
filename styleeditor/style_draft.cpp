#include "styleeditor/style_draft.h"

#include <cctype>

namespace {

StyleDraft& draftStorage() {
  static StyleDraft draft;
  return draft;
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

StyleDraft& TheStyleDraft() { return draftStorage(); }

void ResetStyleDraft() { draftStorage() = StyleDraft{}; }

void clearCharacters() {
  for (FrameDef& frame : draftStorage().frames) {
    for (FrameElementDef& element : frame.elements) element.entry.clear();
  }
}

long EntryNumber(const std::string& entry) {
  // Numbers far beyond a character code are all equally out of range; the
  // ceiling only keeps the arithmetic from overflowing on long input.
  constexpr long kCeiling = 1000000;
  std::size_t at = 0;
  while (at < entry.size() && entry[at] == ' ') ++at;
  bool negative = false;
  if (at < entry.size() && (entry[at] == '+' || entry[at] == '-')) {
    negative = entry[at] == '-';
    ++at;
  }
  long whole = 0;
  bool anyDigit = false;
  while (at < entry.size() && isDigit(entry[at])) {
    if (whole < kCeiling) whole = whole * 10 + (entry[at] - '0');
    anyDigit = true;
    ++at;
  }
  std::string fraction;
  if (at < entry.size() && entry[at] == '.') {
    ++at;
    while (at < entry.size() && isDigit(entry[at])) {
      fraction += entry[at];
      anyDigit = true;
      ++at;
    }
  }
  if (!anyDigit) return 0;
  // Round the magnitude: above a half goes up, exactly a half goes to the
  // even neighbour, below a half goes down.
  if (!fraction.empty()) {
    bool restIsZero = fraction.find_first_not_of('0', 1) == std::string::npos;
    if (fraction[0] > '5' || (fraction[0] == '5' && !restIsZero)) {
      ++whole;
    } else if (fraction[0] == '5' && whole % 2 == 1) {
      ++whole;
    }
  }
  return negative ? -whole : whole;
}

std::optional<unsigned char> StorableCharacter(const std::string& entry) {
  long number = EntryNumber(entry);
  if (number < 0 || number > 255 || number == '"') return std::nullopt;
  return static_cast<unsigned char>(number);
}

unsigned char EntryCharacter(const std::string& entry) {
  return StorableCharacter(entry).value_or(static_cast<unsigned char>(0));
}
