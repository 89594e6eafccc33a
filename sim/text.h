#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Field text of the simulated dosimeters: fixed-width hex and decimal, parsing of written values.
// Written apart from the program's own encoders so that the two check each other.
namespace sim::text {

// Upper-case hex, exactly `digits` wide; values too wide for it are sent as all F.
std::string Hex(uint64_t v, int digits);
// Decimal, exactly `digits` wide with leading zeros; too large values are sent as all 9.
std::string Dec(uint64_t v, int digits);
// `s` cut or padded with blanks to `width`.
std::string Fixed(std::string_view s, std::size_t width);

bool IsHex(std::string_view s);         // non-empty, upper-case hex digits only
bool IsDec(std::string_view s);         // non-empty, decimal digits only
uint64_t HexValue(std::string_view s);  // of IsHex text
uint64_t DecValue(std::string_view s);  // of IsDec text

// "a_b_c" -> {"a", "b", "c"}
std::vector<std::string_view> Split(std::string_view s, char sep);

}  // namespace sim::text
