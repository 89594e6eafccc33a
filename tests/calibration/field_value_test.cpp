/*
 * Checks CheckFieldValue against a table of typed entries. Each case gives the text and unit, the
 * integer that is kept, and whether it passes the unit's range. The rows cover inclusive bounds of
 * 200 to 20000 for Sv and 20 to 2000 for R, and rounding half to even before the range check. They
 * also cover text with no leading number, which keeps 0, and values beyond a 32-bit integer, which
 * keep 0 and are refused. A separate test pins the unit captions and one end of each range.
 */
#include "calibration/field_value.h"

#include <gtest/gtest.h>

namespace calibration {
namespace {

struct EntryCase {
    const char* text;
    FieldUnit unit;
    int32_t value;  // what CalibrationFieldValue keeps
    bool accepted;
};

class FieldEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FieldEntryTest, RangeCheck) {
    const EntryCase& c = GetParam();
    // Each row runs as its own test, so one failing row does not hide the others.
    const FieldEntry e = CheckFieldValue(c.text, c.unit);
    EXPECT_EQ(e.value, c.value);
    // Only FieldCheck::Accepted counts as acceptance, so any other check result compares as false
    // here.
    EXPECT_EQ(e.check == FieldCheck::Accepted, c.accepted);
}

// The kept value and acceptance are independent. "2001.5" rounds half to even to 2002, which is
// kept and refused because it is above R's 2000. "2147483647" is kept and refused, but one more
// has no 32-bit form, so 0 is kept.
INSTANTIATE_TEST_SUITE_P(
    Bounds, FieldEntryTest,
    ::testing::Values(
        // both bounds are inclusive
        EntryCase{"199", FieldUnit::Sv, 199, false}, EntryCase{"200", FieldUnit::Sv, 200, true},
        EntryCase{"20000", FieldUnit::Sv, 20000, true},
        EntryCase{"20001", FieldUnit::Sv, 20001, false}, EntryCase{"19", FieldUnit::R, 19, false},
        EntryCase{"20", FieldUnit::R, 20, true}, EntryCase{"2000", FieldUnit::R, 2000, true},
        EntryCase{"2001", FieldUnit::R, 2001, false},
        // rounded before the check, halves to the even neighbour
        EntryCase{"199.6", FieldUnit::Sv, 200, true}, EntryCase{"2000.5", FieldUnit::R, 2000, true},
        EntryCase{"20000.5", FieldUnit::Sv, 20000, true},
        EntryCase{"2001.5", FieldUnit::R, 2002, false},
        EntryCase{"199.5", FieldUnit::Sv, 200, true}, EntryCase{"19.49", FieldUnit::R, 19, false},
        // no number: 0
        EntryCase{"", FieldUnit::Sv, 0, false}, EntryCase{"abc", FieldUnit::Sv, 0, false},
        EntryCase{"   ", FieldUnit::R, 0, false}, EntryCase{".", FieldUnit::R, 0, false},
        // the number at the start counts; blanks inside it are ignored
        EntryCase{"300 uSv/h", FieldUnit::Sv, 300, true},
        EntryCase{" 2 000", FieldUnit::Sv, 2000, true}, EntryCase{"1,5", FieldUnit::R, 1, false},
        EntryCase{".5E3", FieldUnit::Sv, 500, true}, EntryCase{"2E3", FieldUnit::R, 2000, true},
        EntryCase{"3e", FieldUnit::Sv, 3, false}, EntryCase{"-200", FieldUnit::Sv, -200, false},
        // beyond a 32-bit integer: refused, nothing kept
        EntryCase{"2147483647", FieldUnit::Sv, 2147483647, false},
        EntryCase{"2147483648", FieldUnit::Sv, 0, false},
        EntryCase{"1E12", FieldUnit::Sv, 0, false},
        EntryCase{"99999999999999999999999", FieldUnit::R, 0, false},
        EntryCase{"1E999", FieldUnit::R, 0, false}));

// These range ends must agree with the boundary rows above: 200 as Sv's low end and 2000 as R's
// high end.
TEST(FieldValue, UnitCaptionsAndRanges) {
    EXPECT_EQ(UnitCaption(FieldUnit::Sv), "µSv/h");
    EXPECT_EQ(UnitCaption(FieldUnit::R), "mR/h");
    EXPECT_EQ(RangeOf(FieldUnit::Sv).low, 200);
    EXPECT_EQ(RangeOf(FieldUnit::R).high, 2000);
}

}  // namespace
}  // namespace calibration
