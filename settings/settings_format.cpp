#include "settings/settings_format.h"

std::string PrintFormNumber(long value) {
  std::string text = value < 0 ? "-" : " ";
  // Digits of the magnitude, safe also for the most negative value.
  const unsigned long magnitude =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  text += std::to_string(magnitude);
  text += ' ';
  return text;
}

std::string NumberLine(long first, long second) {
  constexpr std::size_t kPrintZone = 14;
  std::string line = PrintFormNumber(first);
  line.append(kPrintZone - line.size() % kPrintZone, ' ');
  line += PrintFormNumber(second);
  return line;
}

std::string QuotedField(const std::string& text) { return "\"" + text + "\""; }
