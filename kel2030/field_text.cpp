#include "kel2030/field_text.h"

#include <cmath>
#include <limits>

namespace kel2030 {

double NumericValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    double value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            value += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    return value;
}

int64_t RoundHalfEven(double v) {
    // 2^62 keeps every later product (x 3600, x 10) inside 64 bits
    constexpr double kLimit = 4611686018427387904.0;
    if (std::isnan(v))
        return 0;
    if (v >= kLimit)
        return static_cast<int64_t>(kLimit);
    if (v <= -kLimit)
        return -static_cast<int64_t>(kLimit);
    const double r = std::floor(v);
    const double diff = v - r;
    int64_t n = static_cast<int64_t>(r);
    if (diff > 0.5 || (diff == 0.5 && n % 2 != 0))
        ++n;
    return n;
}

std::string PlainDecimal(int64_t v) {
    return std::to_string(v);
}

std::string TenthsPlain(int64_t tenths) {
    if (tenths < 0)
        return "-" + TenthsPlain(-tenths);
    std::string s = std::to_string(tenths / 10);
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
