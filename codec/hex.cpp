#include "codec/hex.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace codec {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kNibbles{{
    {"0000", "0"},
    {"0001", "1"},
    {"0010", "2"},
    {"0011", "3"},
    {"0100", "4"},
    {"0101", "5"},
    {"0110", "6"},
    {"0111", "7"},
    {"1000", "8"},
    {"1001", "9"},
    {"1010", "A"},
    {"1011", "B"},
    {"1100", "C"},
    {"1101", "D"},
    {"1110", "E"},
    {"1111", "F"},
}};

std::string upperHex(uint64_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), kDigits[v % 16]);
        v /= 16;
    } while (v != 0);
    return s;
}

// Value of one character of a hex field: characters below ':' count as their decimal digit
// (0 for a blank or any other such sign), all others as their code minus 55 ("A" = 10).
int64_t digitValue(char ch) {
    const auto code = static_cast<unsigned char>(ch);
    if (code < 58)
        return (code >= '0') ? code - '0' : 0;
    return static_cast<int64_t>(code) - 55;
}

// Fields come from the dosimeter: a value too large for its type saturates instead of failing.
int64_t sumDigits(std::string_view s, int64_t limit) {
    int64_t total = 0;
    for (char ch : s) {
        total = total * 16 + digitValue(ch);
        if (total >= limit)
            return limit;
    }
    return total;
}

// The largest whole number a Currency holds (64 bits with four decimal places).
constexpr int64_t kCurrencyMax = std::numeric_limits<int64_t>::max() / 10000;

}  // namespace

std::string Hex2(int32_t& v) {
    v = std::clamp(v, 0, 255);
    std::string h = upperHex(static_cast<uint64_t>(v));
    return std::string(2 - h.size(), '0') + h;
}

std::string Hex6(int32_t& v) {
    if (v > 16777215)
        v = 16777215;
    if (v < 0)
        return upperHex(static_cast<uint32_t>(v));  // two's complement, eight digits
    std::string h = upperHex(static_cast<uint64_t>(v));
    return std::string(6 - h.size(), '0') + h;
}

std::string HexOfCurrency(int64_t& v) {
    if (v < 0)
        v = 0;
    if (v > 4294967295LL)
        v = 4294967295LL;
    return upperHex(static_cast<uint64_t>(v));
}

int32_t HexToLong(std::string_view s) {
    return static_cast<int32_t>(sumDigits(s, std::numeric_limits<int32_t>::max()));
}

int64_t HexToCurrency(std::string_view s) {
    // Currency holds far more than 32 bits; the fields are at most eight digits.
    return sumDigits(s, kCurrencyMax);
}

std::string BitsToHexDigit(std::string_view bits) {
    for (const auto& [b, d] : kNibbles) {
        if (b == bits)
            return std::string(d);
    }
    return {};
}

std::string HexDigitToBits(std::string_view digit) {
    for (const auto& [b, d] : kNibbles) {
        if (d == digit)
            return std::string(b);
    }
    return {};
}

}  // namespace codec
