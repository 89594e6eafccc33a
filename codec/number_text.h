#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codec {

// Numeric value of a text as the windows read their boxes and reply fields: leading blanks
// skipped, then digits with an optional "." and fraction; reading stops at the first character
// that cannot continue the number. A text that does not begin with a number is 0. Never negative.
double NumericValue(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour. Values beyond the range of
// a 64-bit integer are clamped.
int64_t RoundHalfEven(double v);

// Whole numbers as the windows write them: no leading zeros, no separators.
std::string PlainDecimal(int64_t v);
// Any number as the windows write it: a fraction only where there is one, "." before it, at
// most 15 significant digits (1.5 -> "1.5", 0.25 -> "0.25", 12 -> "12").
std::string PlainNumber(double v);

// `s` without the blanks (" ") at either end.
std::string_view TrimBlanks(std::string_view s);

// 0-based position of the first occurrence of `tag` in a reply ("_K" and "_k" differ).
std::optional<size_t> FindTag(std::string_view reply, std::string_view tag);
// `len` characters from 0-based `start`, cut short at the end of `s` (empty beyond it).
std::string_view Cut(std::string_view s, size_t start, size_t len);
// The field right after the first `tag`, at most `len` characters; none when the tag is missing.
std::optional<std::string_view> TaggedField(std::string_view reply, std::string_view tag,
                                            size_t len);

}  // namespace codec
