#pragma once
// Plain decimal numbers at the start of a text, and rounding to a whole
// number, as both programs read them from files and from what is typed.

#include <cstddef>
#include <string_view>

// The decimal number a text starts with: an optional sign, digits, a point
// and more digits (at least one digit in all), and, when withExponent, an
// exponent ("e" or "E", an optional sign and digits; taken only when digits
// follow). "inf", "nan" and hexadecimal forms are not numbers. length is 0
// when the text does not start with a number.
struct DecimalPrefix {
  std::size_t length = 0;
  bool negative = false;
  std::string_view whole;     // the digits before the point
  std::string_view fraction;  // the digits after it
};
DecimalPrefix ScanDecimal(std::string_view text, bool withExponent);

// The nearest whole number, a half going to the even neighbour (2.5 gives 2,
// 3.5 gives 4); 0 for a value beyond the range of int, infinite or not a
// number.
int RoundHalfEven(double value);
