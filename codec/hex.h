#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace codec {

// Numbers travel as upper-case hex text; on/off groups as hex digits of four bits.
// Where a clamp applies, it is written back to the caller's variable.

std::string Hex2(int32_t& v);               // two digits; clamps into 0..255
std::string Hex6(int32_t& v);               // six digits; clamps at FFFFFF; negative: eight digits
std::string HexOfCurrency(int64_t& v);      // shortest form; clamps into 0..FFFFFFFF
int32_t HexToLong(std::string_view s);      // saturates at 2147483647
int64_t HexToCurrency(std::string_view s);  // saturates at the largest Currency value
std::string BitsToHexDigit(std::string_view bits);   // "1010" -> "A"; "" if not a bit string
std::string HexDigitToBits(std::string_view digit);  // "A" -> "1010"; "" if not an upper digit

}  // namespace codec
