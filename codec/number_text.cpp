/*
 * Reads numbers out of box and reply text, rounds and writes them back as plain text, and cuts
 * tagged fields out of replies. NumericValue and PlainNumber are the reading and writing halves.
 * RoundHalfEven turns a computed double into a bounded whole number. TaggedField chains FindTag
 * and Cut: it finds the tag, then cuts the field that starts right after it.
 */
#include "codec/number_text.h"

#include <cmath>
#include <cstdio>

namespace codec {

double NumericValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    double value = 0;
    // A sign is not a digit, so "-3" stops here with value 0; " 12.5x" gives 12 here and 0.5
    // below, 12.5 in all.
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
    // Ties go to the even neighbour: 2.5 gives floor 2, diff 0.5, even, so 2; 3.5 gives 4; -2.5
    // gives floor -3, which is odd, so -2.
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

std::string PlainNumber(double v) {
    if (std::isnan(v) || std::isinf(v))
        return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    // %.15g switches to an exponent for large or tiny values, for example "1e+20" or "1e-25".
    // %.20f then writes them out in full: 1e20 becomes "100000000000000000000", and 1e-25 becomes
    // "0.00000000000000000000", which is trimmed down to "0".
    if (s.find('e') == std::string::npos)
        return s;
    // very large or very small: written out in full, without trailing zeros
    std::snprintf(buf, sizeof buf, "%.20f", v);
    s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::optional<size_t> FindTag(std::string_view reply, std::string_view tag) {
    const size_t p = reply.find(tag);
    if (p == std::string_view::npos)
        return std::nullopt;
    return p;
}

std::string_view Cut(std::string_view s, size_t start, size_t len) {
    // Returning early keeps substr from being called with a start past the end, where it would
    // throw; a len running past the end is shortened by substr.
    if (start >= s.size())
        return {};
    return s.substr(start, len);
}

std::optional<std::string_view> TaggedField(std::string_view reply, std::string_view tag,
                                            size_t len) {
    const auto p = FindTag(reply, tag);
    if (!p)
        return std::nullopt;
    // For reply "xx_K1234", tag "_K" and len 2, the tag sits at 2, so the cut starts at 4 and
    // gives "12".
    return Cut(reply, *p + tag.size(), len);
}

}  // namespace codec
