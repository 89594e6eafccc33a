/*
 * Turns the typed field value into a whole number and checks it against the range of the chosen
 * unit. A two-row table gives each unit its range and caption. ParseFieldValue drops blanks and
 * copies the leading sign, digits, point and exponent into a string that from_chars reads, then
 * rounds it. CheckFieldValue pairs the parsed number with Accepted or OutOfRange.
 */
#include "calibration/field_value.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace calibration {

namespace {

struct UnitRow {
    FieldUnit unit;
    FieldRange range;
    std::string_view caption;
};

constexpr std::array<UnitRow, 2> kUnits{{
    {FieldUnit::Sv, {200, 20000}, "µSv/h"},
    {FieldUnit::R, {20, 2000}, "mR/h"},
}};

const UnitRow& RowOf(FieldUnit unit) {
    // Any unit other than R gets the Sv row.
    return unit == FieldUnit::R ? kUnits[1] : kUnits[0];
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

FieldRange RangeOf(FieldUnit unit) {
    return RowOf(unit).range;
}

std::string_view UnitCaption(FieldUnit unit) {
    return RowOf(unit).caption;
}

std::optional<int32_t> ParseFieldValue(std::string_view text) {
    std::string s;
    for (char c : text) {
        if (!IsBlank(c))
            s += c;
    }
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // mantissa: digits, an optional point, digits
    std::string number;
    size_t digits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++digits)
        number += s[i];
    if (i < s.size() && s[i] == '.') {
        number += '.';
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++digits)
            number += s[i];
    }
    // With no digit on either side of the point, as in "", "abc" or ".", the result is 0 rather
    // than nullopt. CheckFieldValue then reports value 0 as out of range.
    if (digits == 0)
        return 0;
    // exponent, only when digits follow it
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent += s[j++];
        // An exponent letter without digits after it is left out, so "12E" and "12E+" both read as
        // 12.
        if (j < s.size() && IsDigit(s[j])) {
            for (; j < s.size() && IsDigit(s[j]); ++j)
                exponent += s[j];
            number += exponent;
        }
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Only a double overflow, such as "1E999", gives nullopt at this step.
    if (ec == std::errc::result_out_of_range)
        return std::nullopt;
    if (ec != std::errc() || end != number.data() + number.size())
        return 0;
    if (negative)
        value = -value;
    // the default rounding mode takes halves to the even neighbour
    const double whole = std::nearbyint(value);
    // "2.5" rounds to 2 and "3.5" to 4. "1E12" reads as a finite double but exceeds the int32
    // maximum, so it gives nullopt.
    if (!std::isfinite(whole) || whole < std::numeric_limits<int32_t>::min() ||
        whole > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(whole);
}

FieldEntry CheckFieldValue(std::string_view text, FieldUnit unit) {
    const std::optional<int32_t> parsed = ParseFieldValue(text);
    if (!parsed)
        return {0, FieldCheck::OutOfRange};
    const FieldRange r = RangeOf(unit);
    const bool inRange = *parsed >= r.low && *parsed <= r.high;
    return {*parsed, inRange ? FieldCheck::Accepted : FieldCheck::OutOfRange};
}

}  // namespace calibration
