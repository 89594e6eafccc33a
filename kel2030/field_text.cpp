/*
 * Turns tenths and whole counts into text; a negative value becomes a minus sign before the text
 * of its magnitude.
 */
#include "kel2030/field_text.h"

namespace kel2030 {

std::string TenthsPlain(int64_t tenths) {
    if (tenths < 0)
        return "-" + TenthsPlain(-tenths);
    std::string s = std::to_string(tenths / 10);
    // A zero tenth is dropped, so 120 gives "12", while -35 takes the sign branch and gives
    // "-3.5".
    if (tenths % 10 != 0)
        s += "." + std::to_string(tenths % 10);
    return s;
}

std::string TenthsFixed(int64_t tenths) {
    if (tenths < 0)
        return "-" + TenthsFixed(-tenths);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string TwoDigits(int64_t v) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (s.size() < 2)
        s.insert(0, 2 - s.size(), '0');
    return v < 0 ? "-" + s : s;
}

}  // namespace kel2030
