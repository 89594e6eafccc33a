/*
 * Checks the timer text helpers. They show a count of seconds as hours:minutes:seconds, normalize
 * typed entries and flag those above the 165:42:03 maximum, and turn canonical text into the
 * dosimeter's tick count. A typed entry becomes a TimerEntry whose text is what the box shows.
 * TimerTicks then turns such text into ticks for the write frame.
 */
#include "kel2030/timer_alarm.h"

#include <gtest/gtest.h>

namespace kel2030 {
namespace {

TEST(TimerAlarmText, MaximumIsOffInStandAlone) {
    // 596523 seconds is 165:42:03, the largest value; with the second argument true it shows as
    // off, while one second less still shows as a time.
    EXPECT_EQ(TimerAlarmText(596523, true), "00:00:00");
    EXPECT_EQ(TimerAlarmText(596523, false), "165:42:03");
    EXPECT_EQ(TimerAlarmText(596522, true), "165:42:02");
    EXPECT_EQ(HmsText(0), "00:00:00");
    EXPECT_EQ(HmsText(3723), "01:02:03");
}

struct EntryCase {
    const char* typed;
    const char* shown;
    bool above;
};

class TimerEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(TimerEntryTest, Canonical) {
    const TimerEntry e = NormalizeTimerEntry(GetParam().typed);
    EXPECT_EQ(e.text, GetParam().shown) << GetParam().typed;
    EXPECT_EQ(e.aboveMaximum, GetParam().above) << GetParam().typed;
}

// One part counts seconds, two parts minutes and seconds, three hours, minutes and seconds. Parts
// past the third are ignored and overflowing minutes or seconds carry, so 0:90:90 becomes
// 01:31:30. Unreadable or empty input gives zero.
INSTANTIATE_TEST_SUITE_P(
    Typed, TimerEntryTest,
    ::testing::Values(EntryCase{"90", "00:01:30", false}, EntryCase{"75:00", "01:15:00", false},
                      EntryCase{"1:2:3", "01:02:03", false},
                      EntryCase{"0:90:90", "01:31:30", false},
                      EntryCase{"166:00:00", "166:00:00", true},
                      EntryCase{"165:42:03", "165:42:03", false},
                      EntryCase{"165:42:04", "165:42:04", true},
                      EntryCase{"596523", "165:42:03", false}, EntryCase{"", "00:00:00", false},
                      EntryCase{"abc", "00:00:00", false}, EntryCase{"1:2:3:4", "01:02:03", false},
                      EntryCase{"1.5:0:0", "02:00:00", false},  // 1.5 rounds to 2 (half to even)
                      EntryCase{"2.5", "00:00:02", false},
                      // a part too large for a 32-bit count is dropped, as an overflow would be
                      EntryCase{"99999999999:5", "00:00:05", false},
                      // large but countable hours still reach the maximum check
                      EntryCase{"2000000000:0:0", "2000000000:00:00", true}));

struct TicksCase {
    const char* text;
    int64_t ticks;
};

class TimerTicksForWrite : public ::testing::TestWithParam<TicksCase> {};

TEST_P(TimerTicksForWrite, FromCanonicalText) {
    EXPECT_EQ(TimerTicks(GetParam().text), GetParam().ticks) << GetParam().text;
}

// One hour is 0x018B82 (101250) ticks, about 28.1 a second, so 90 seconds gives 2531 and 45
// seconds gives 1266, rounded to the nearest tick.
INSTANTIATE_TEST_SUITE_P(Texts, TimerTicksForWrite,
                         ::testing::Values(TicksCase{"00:00:00", 0}, TicksCase{"00:01:30", 2531},
                                           TicksCase{"01:00:00", 0x018B82},
                                           TicksCase{"165:42:03", 0xFFFFF7},
                                           // never filled: the missing parts count 0
                                           TicksCase{"", 0}, TicksCase{"45", 1266}));

}  // namespace
}  // namespace kel2030
