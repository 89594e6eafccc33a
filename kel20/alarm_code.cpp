#include "kel20/alarm_code.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "codec/number_text.h"

namespace kel20 {

namespace {

// A code row: the option, and the codes that select it ("" ends the list).
struct CodeRow {
    int option;
    std::array<std::string_view, 3> codes;
};

constexpr std::array<CodeRow, 6> kDoseRows{{
    {1, {"0101"}},
    {2, {"0013", "0102", "1001"}},
    {3, {"0014", "0103", "1002"}},
    {4, {"0015", "0104", "1003"}},
    {5, {"0016", "0105", "1004"}},
    {6, {"1005", "0106"}},
}};

constexpr std::array<CodeRow, 6> kDoseRateRows{{
    {1, {"0101"}},
    {2, {"0102"}},
    {3, {"0103"}},
    {4, {"0104"}},
    {5, {"0105"}},
    {6, {"0106"}},
}};

constexpr int kBoxChars = 4;           // the custom boxes take four characters
constexpr double kLowestLevel = 1;     // µSv or µSv/h
constexpr double kHighestLevel = 1e6;  // 1 Sv or 1 Sv/h
constexpr double kBeyondRange = 1e12;

// Mantissas of one fixed level in three ways; a code with one of them is never custom.
bool fixedMantissa(std::string_view m) {
    return m == "100" || m == "010" || m == "001";
}

std::string digits(int64_t v, int atLeast) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", atLeast, static_cast<long long>(v));
    return buf;
}

// A level as the box shows it; a fraction that would not fit drops its leading zero (".123"),
// so that writing the box back gives the same code.
std::string boxText(double level) {
    std::string s = codec::PlainNumber(level);
    if (s.size() > kBoxChars && s.starts_with("0."))
        s.erase(0, 1);
    return s;
}

}  // namespace

std::optional<int> OptionOfCode(Alarm alarm, std::string_view code) {
    if (code.size() >= 4 && code[3] == '0')
        return kNoAlarmOption;
    for (const CodeRow& row : alarm == Alarm::Dose ? kDoseRows : kDoseRateRows) {
        for (std::string_view c : row.codes) {
            if (!c.empty() && c == code)
                return row.option;
        }
    }
    if (!fixedMantissa(code.substr(0, 3)))
        return kCustomOption;
    return std::nullopt;
}

CustomLevel CustomLevelOfCode(std::string_view code, bool rUnits) {
    const double m = codec::NumericValue(code.substr(0, 3));
    const double e = codec::NumericValue(code.size() > 3 ? code.substr(3, 1) : std::string_view{});
    const int64_t level = codec::RoundHalfEven(m * std::pow(10.0, e - 1));
    CustomLevel c;
    double shown = static_cast<double>(level);
    if (level >= 1000) {
        shown /= 1000;
        c.entry = 1;
    }
    if (rUnits)
        shown = codec::NumericValue(codec::PlainNumber(shown)) / 10;
    c.text = boxText(shown);
    return c;
}

std::string FixedAlarmCode(int option) {
    if (option < 0 || option > kFixedOptions)
        option = kNoAlarmOption;
    return "010" + std::to_string(option);
}

std::optional<std::string> CustomAlarmCode(Alarm alarm, std::string_view text, int entry,
                                           bool rUnits) {
    const double v = codec::NumericValue(text);
    // the level in the box's small unit (µSv, µSv/h, mR or mR/h), rounded half up; far beyond
    // the range it stays out of range
    const double small = std::min(std::floor((entry == 1 ? v * 1000 : v) + 0.5), kBeyondRange);
    // three significant digits and the exponent that puts them in place: 150 -> 150e1,
    // 2500 -> 250e2, 1000000 -> 100e5
    const std::string t = digits(static_cast<int64_t>(small), 3);
    std::string m = t.substr(0, 3);
    int e = static_cast<int>(t.size()) - 2;
    if (alarm == Alarm::DoseRate && m == "001") {
        m = "010";
        --e;
    }
    if (m == "100") {
        m = "010";
        ++e;
    }
    // the box holds mR or R: 1 mR is 10 µSv
    if (rUnits)
        ++e;
    const double level = codec::NumericValue(m) * std::pow(10.0, e - 1);
    if (level < kLowestLevel || level > kHighestLevel)
        return std::nullopt;
    return m + std::to_string(e);
}

std::string_view RangeMessage(Alarm alarm) {
    return alarm == Alarm::Dose ? "Custom dose alarm is out of allowed range !"
                                : "Custom dose rate alarm is out of allowed range !";
}

}  // namespace kel20
