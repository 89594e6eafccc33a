/*
 * Converts between the dosimeter's tick counts and the hh:mm:ss texts of the timer alarm and of
 * the maximum-dose-rate time. Reading goes from ticks through SecondsFromTicks to HmsText. Writing
 * takes the operator's text through NormalizeTimerEntry to a canonical hh:mm:ss, which TimerTicks
 * then turns back into ticks by position. All rounding is half to even through RoundHalfEven.
 */
#include "kel2030/timer_alarm.h"

#include <limits>

#include "kel2030/field_text.h"

namespace kel2030 {

namespace {

// A part of a typed time; a number too large for a 32-bit count is dropped (counts as 0).
int64_t part(std::string_view text) {
    const int64_t v = RoundHalfEven(NumericValue(text));
    // Zeroing an oversized part keeps the 3600*hours products far from int64 overflow.
    return v > std::numeric_limits<int32_t>::max() ? 0 : v;
}

}  // namespace

int64_t SecondsFromTicks(int64_t ticks) {
    return RoundHalfEven(static_cast<double>(ticks) * kTickSeconds);
}

std::string HmsText(int64_t seconds) {
    // 3723 seconds give 1 hour, 2 minutes and 3 seconds, shown as "01:02:03"; 360000 seconds give
    // the three-digit hours "100".
    const int64_t hours = seconds / 3600;
    const int64_t minutes = (seconds - 3600 * hours) / 60;
    const int64_t rest = seconds - 3600 * hours - 60 * minutes;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(rest);
}

std::string TimerAlarmText(int64_t seconds, bool standAlone) {
    // Only the exact maximum shows as 00:00:00, and only in Stand Alone mode.
    if (seconds == kMaxTimerSeconds && standAlone)
        return "00:00:00";
    return HmsText(seconds);
}

TimerEntry NormalizeTimerEntry(std::string_view typed) {
    int64_t hours = 0, minutes = 0, seconds = 0;
    const size_t first = typed.find(':');
    if (first == std::string_view::npos) {
        // Without a colon the text is a total of seconds: "3725" becomes 01:02:05.
        const int64_t total = part(typed);
        hours = total / 3600;
        minutes = (total - 3600 * hours) / 60;
        seconds = total - 3600 * hours - 60 * minutes;
    } else {
        const size_t second = typed.find(':', first + 1);
        // With one colon the text is minutes:seconds: "90:30" carries to 01:30:30.
        if (second == std::string_view::npos) {
            minutes = part(typed.substr(0, first));
            seconds = part(typed.substr(first + 1));
        } else {
            hours = part(typed.substr(0, first));
            minutes = part(typed.substr(first + 1, second - first - 1));
            seconds = part(typed.substr(second + 1));  // the number reading stops at a third ":"
        }
    }
    // Seconds carry into minutes first, then minutes into hours, so "0:75:80" ends as 01:16:20.
    if (seconds >= 60) {
        minutes += seconds / 60;
        seconds %= 60;
    }
    if (minutes >= 60) {
        hours += minutes / 60;
        minutes %= 60;
    }
    // The maximum is tested on the carried total, and the text is returned even when it is above
    // the maximum.
    return {TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds),
            3600 * hours + 60 * minutes + seconds > kMaxTimerSeconds};
}

int64_t TimerTicks(std::string_view canonical) {
    int64_t hours = 0, minutes = 0;
    const size_t colon = canonical.find(':');
    if (colon != std::string_view::npos) {
        hours = part(canonical.substr(0, colon));
        minutes = part(canonical.substr(colon + 1, 2));
    }
    // The seconds are the last two characters, whatever the length; with no colon, hours and
    // minutes stay 0.
    const int64_t seconds =
        part(canonical.size() > 2 ? canonical.substr(canonical.size() - 2) : canonical);
    const int64_t total = 3600 * hours + 60 * minutes + seconds;
    // 00:01:00 gives 60 / 0.03555556 ≈ 1687.4998, so 1687 ticks.
    return RoundHalfEven(static_cast<double>(total) / kTickSeconds);
}

}  // namespace kel2030
