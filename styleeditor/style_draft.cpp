#include "styleeditor/style_draft.h"

#include <algorithm>
#include <string_view>

#include "platform/text/decimal_number.h"
#include "styleeditor/borduro_run.h"

StyleDraft& TheStyleDraft() { return TheBorduroRun().draft; }

void clearCharacters() {
  for (FrameDef& frame : TheStyleDraft().frames) {
    for (FrameElementDef& element : frame.elements) element.entry.clear();
  }
}

long EntryNumber(const std::string& entry) {
  // Numbers far beyond a character code are all equally out of range; the
  // ceiling only keeps the arithmetic from overflowing on long input.
  constexpr long kCeiling = 1000000;
  const std::size_t start = std::min(entry.find_first_not_of(' '), entry.size());
  const DecimalPrefix number = ScanDecimal(std::string_view(entry).substr(start), false);
  if (number.length == 0) return 0;
  long whole = 0;
  for (const char digit : number.whole) {
    if (whole < kCeiling) whole = whole * 10 + (digit - '0');
  }
  // Round the magnitude on its decimal digits: above a half goes up, exactly
  // a half goes to the even neighbour, below a half goes down.
  const std::string_view fraction = number.fraction;
  if (!fraction.empty()) {
    const bool restIsZero = fraction.find_first_not_of('0', 1) == std::string_view::npos;
    if (fraction[0] > '5' || (fraction[0] == '5' && !restIsZero)) {
      ++whole;
    } else if (fraction[0] == '5' && whole % 2 == 1) {
      ++whole;
    }
  }
  return number.negative ? -whole : whole;
}

std::optional<unsigned char> StorableCharacter(const std::string& entry) {
  long number = EntryNumber(entry);
  if (number < 0 || number > 255 || number == '"') return std::nullopt;
  return static_cast<unsigned char>(number);
}

unsigned char EntryCharacter(const std::string& entry) {
  return StorableCharacter(entry).value_or(static_cast<unsigned char>(0));
}
