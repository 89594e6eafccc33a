#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calibration {

// The unit of the reference field, as the letter the calibration code begins with.
enum class FieldUnit : char { Sv = 'S', R = 'R' };

// The dose rates a reference field may have, bounds included.
struct FieldRange {
    int32_t low;
    int32_t high;
};
FieldRange RangeOf(FieldUnit unit);  // 200..20000 µSv/h, 20..2000 mR/h

// "µSv/h" or "mR/h".
std::string_view UnitCaption(FieldUnit unit);

// The number at the start of an entry: blanks anywhere are ignored, then an optional sign,
// digits with an optional "." and fraction, and an optional exponent ("1E12"). Rounded to the
// nearest whole number, halves to the even neighbour. An entry that does not begin with a number
// is 0; nullopt when the number does not fit a 32-bit signed integer.
std::optional<int32_t> ParseFieldValue(std::string_view text);

enum class FieldCheck {
    Accepted,
    OutOfRange,  // also an empty entry, letters, or a number too large to hold
};

struct FieldEntry {
    int32_t value = 0;  // the whole number parsed; 0 when there was none or it did not fit
    FieldCheck check = FieldCheck::OutOfRange;
};
FieldEntry CheckFieldValue(std::string_view text, FieldUnit unit);

// The message shown for an entry that is not accepted.
inline constexpr std::string_view kOutOfRangeMessage = "Calibration field value out of range";

}  // namespace calibration
