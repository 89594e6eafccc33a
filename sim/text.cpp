/*
 * Formats fixed-width hex and decimal fields and parses them back. The formatters saturate instead
 * of truncating, and the parsers expect text already checked by IsHex or IsDec.
 */
#include "sim/text.h"

namespace sim::text {

std::string Hex(uint64_t v, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const int bits = 4 * digits;
    // The bits < 64 test keeps the shift below 64; at 16 digits every value fits. For example,
    // Hex(0x1FF, 2) has bits 8, and 0x1FF >> 8 is 1, so the result is "FF".
    if (bits < 64 && v >> bits != 0)
        return std::string(static_cast<std::size_t>(digits), 'F');
    std::string s(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4)
        s[static_cast<std::size_t>(i)] = kDigits[v & 0xF];
    return s;
}

std::string Dec(uint64_t v, int digits) {
    std::string s(static_cast<std::size_t>(digits), '0');
    uint64_t limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    // For example, Dec(1234, 3) finds 1234 >= 1000 and returns "999".
    if (v >= limit)
        return std::string(static_cast<std::size_t>(digits), '9');
    for (int i = digits - 1; i >= 0; --i, v /= 10) {
        s[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
    }
    return s;
}

std::string Fixed(std::string_view s, std::size_t width) {
    std::string out(s.substr(0, width));
    out.resize(width, ' ');
    return out;
}

bool IsHex(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

bool IsDec(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

uint64_t HexValue(std::string_view s) {
    uint64_t v = 0;
    for (char c : s)
        v = v * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    return v;
}

uint64_t DecValue(std::string_view s) {
    uint64_t v = 0;
    for (char c : s)
        v = v * 10 + static_cast<uint64_t>(c - '0');
    return v;
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Empty input or a trailing separator gives an empty last part, so "a_" splits into {"a", ""}.
    // The views point into s, which must outlive them.
    while (true) {
        const std::size_t end = s.find(sep, start);
        if (end == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace sim::text
