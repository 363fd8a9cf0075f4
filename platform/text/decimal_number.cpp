#include "platform/text/decimal_number.h"

#include <cmath>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t DigitsFrom(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

}  // namespace

DecimalPrefix ScanDecimal(std::string_view text, bool withExponent) {
  DecimalPrefix number;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    number.negative = text[at] == '-';
    ++at;
  }
  const std::size_t wholeEnd = DigitsFrom(text, at);
  number.whole = text.substr(at, wholeEnd - at);
  at = wholeEnd;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fractionEnd = DigitsFrom(text, at + 1);
    number.fraction = text.substr(at + 1, fractionEnd - at - 1);
    at = fractionEnd;
  }
  if (number.whole.empty() && number.fraction.empty()) return DecimalPrefix();
  if (withExponent && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (exponent < text.size() && IsDigit(text[exponent])) at = DigitsFrom(text, exponent);
  }
  number.length = at;
  return number;
}

int RoundHalfEven(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return 0;
  return static_cast<int>(rounded);
}
