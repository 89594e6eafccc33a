#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kel2030 {

// Numeric value of a text box: leading blanks skipped, then digits with an optional "." and
// fraction. A text that does not begin with a number is 0. Never negative.
double NumericValue(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour. Values beyond the range of
// a 64-bit integer are clamped.
int64_t RoundHalfEven(double v);

// Whole numbers as the window writes them: no leading zeros, no separators.
std::string PlainDecimal(int64_t v);
// A value in tenths as a plain decimal: 100 -> "10", 125 -> "12.5".
std::string TenthsPlain(int64_t tenths);
// A value in tenths with one decimal always: 15 -> "1.5", 20 -> "2.0".
std::string TenthsFixed(int64_t tenths);

// Text of a whole count with at least two digits: 5 -> "05", 165 -> "165".
std::string TwoDigits(int64_t v);

}  // namespace kel2030
