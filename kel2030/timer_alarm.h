#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kel2030 {

// The dosimeter counts time in ticks of 128/3600 s; the window rounds with this factor.
inline constexpr double kTickSeconds = 0.03555556;
// FFFFFF ticks: the largest timer alarm, 165:42:03.
inline constexpr int64_t kMaxTimerSeconds = 596523;
inline constexpr std::string_view kMaxTimerText = "165:42:03";

// Whole seconds of a tick count (halves to even).
int64_t SecondsFromTicks(int64_t ticks);
// hours:minutes:seconds, each at least two digits, so hours may take three.
std::string HmsText(int64_t seconds);
// The timer alarm as shown: the maximum means "off" in Stand Alone mode.
std::string TimerAlarmText(int64_t seconds, bool standAlone);

// What the operator typed into the timer alarm box, in canonical hh:mm:ss after the carry;
// `aboveMaximum` when that is more than 165:42:03 (the window then warns and sets the maximum).
struct TimerEntry {
    std::string text;
    bool aboveMaximum = false;
};
TimerEntry NormalizeTimerEntry(std::string_view typed);

// Ticks for the write, cut by position from the canonical text: hours before the first ":",
// minutes the two characters after it, seconds the last two characters.
int64_t TimerTicks(std::string_view canonical);

}  // namespace kel2030
