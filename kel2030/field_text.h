#pragma once

#include "codec/number_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kel2030 {

// The number helpers both families share.
using codec::NumericValue;
using codec::PlainDecimal;
using codec::RoundHalfEven;

// A value in tenths as a plain decimal: 100 -> "10", 125 -> "12.5".
std::string TenthsPlain(int64_t tenths);
// A value in tenths with one decimal always: 15 -> "1.5", 20 -> "2.0".
std::string TenthsFixed(int64_t tenths);

// Text of a whole count with at least two digits: 5 -> "05", 165 -> "165".
std::string TwoDigits(int64_t v);

}  // namespace kel2030
