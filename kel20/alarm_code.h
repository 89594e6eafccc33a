#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kel20 {

// An alarm code is four characters: a three-digit mantissa m and an exponent digit e; the level
// is m x 10^(e - 1) µSv (dose) or µSv/h (dose rate), and e = 0 means no alarm.
enum class Alarm { Dose, DoseRate };

// The options of one alarm group, counted from 0: Option1..Option8 for the dose alarm,
// Option9..Option16 for the dose-rate alarm.
inline constexpr int kNoAlarmOption = 0;
inline constexpr int kFixedOptions = 6;  // options 1..6: 10 µSv .. 1 Sv
inline constexpr int kCustomOption = 7;
inline constexpr int kAlarmOptions = 8;

// The option a code selects, rows tried in order; none for a code that matches no row.
std::optional<int> OptionOfCode(Alarm alarm, std::string_view code);

// What a custom box shows: its text and the selected entry of its unit list (0: µSv, µSv/h,
// mR, mR/h; 1: mSv, mSv/h, R, R/h).
struct CustomLevel {
    std::string text;
    int entry = 0;
    bool operator==(const CustomLevel&) const = default;
};
// The box of a custom code in the selected units.
CustomLevel CustomLevelOfCode(std::string_view code, bool rUnits);

// The code of option 0..6 ("0100" .. "0106"); "No Alarm" also for any other option.
std::string FixedAlarmCode(int option);

// The code of a custom box in the selected units, or none when its level lies below 1 µSv or
// above 1 000 000 µSv (1 Sv or 1 Sv/h).
std::optional<std::string> CustomAlarmCode(Alarm alarm, std::string_view text, int entry,
                                           bool rUnits);

// The message a custom level out of range gives.
std::string_view RangeMessage(Alarm alarm);

}  // namespace kel20
