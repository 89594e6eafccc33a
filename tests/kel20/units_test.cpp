/*
 * Checks how the custom alarm level box is converted between Sv and R units, and that the Sv and R
 * caption sets line up. A CustomLevel holds the box text and the selected unit entry.
 * ConvertCustomLevel returns a new pair for the target units, and CaptionsFor returns a fixed
 * caption table for each unit system.
 */
#include "kel20/units.h"

#include <vector>

#include <gtest/gtest.h>

namespace kel20 {
namespace {

constexpr bool kSv = false;
constexpr bool kR = true;

struct SwitchCase {
    CustomLevel box;
    std::vector<bool> calls;  // the units of each ShowUnits call, in order
    CustomLevel after;
};

TEST(ConvertCustomLevel, UnitSwitches) {
    for (const SwitchCase& c : {
             // Entry 0 is the smaller unit and entry 1 the larger: 150 µSv becomes 15 mR, 5 mSv
             // becomes 500 mR, 5 µSv becomes 1 mR, and results above 999 stop at 999.
             SwitchCase{{"150", 0}, {kR}, {"15", 0}},
             SwitchCase{{"150", 0}, {kR, kSv}, {"150", 0}},
             // 150 mR = 1.5 mSv, the fraction dropped
             SwitchCase{{"150", 0}, {kSv}, {"1", 1}},
             SwitchCase{{"500", 1}, {kSv}, {"999", 1}},
             SwitchCase{{"5", 1}, {kR}, {"500", 0}},
             SwitchCase{{"5", 0}, {kR}, {"1", 0}},
             // an empty box also gets a number
             SwitchCase{{"", 0}, {kSv}, {"0", 0}},
             SwitchCase{{"", 0}, {kR}, {"1", 0}},
             SwitchCase{{"", -1}, {kR}, {"1", 0}},
             // every call converts, also when the units did not change
             SwitchCase{{"25", 1}, {kSv}, {"250", 1}},
             SwitchCase{{"25", 1}, {kSv, kSv}, {"999", 1}},
             SwitchCase{{"150", 0}, {kSv}, {"1", 1}},
             SwitchCase{{"2.5", 1}, {kSv}, {"20", 1}},  // 2.5 rounds to 2, halves to even
             SwitchCase{{"abc", 1}, {kR}, {"0", 0}},
         }) {
        CustomLevel box = c.box;
        // Each call starts from the previous result, so two calls apply two conversions.
        for (bool r : c.calls)
            box = ConvertCustomLevel(box.text, box.entry, r);
        EXPECT_EQ(box, c.after) << c.box.text << " entry " << c.box.entry;
    }
}

// The caption lists are aligned by index, so one option index means one level in both systems: 10
// µSv and 1 mR, 1 Sv and 100 R, 1 mSv/h and 100 mR/h.
TEST(CaptionsFor, TheSameLevelOnTheSameOption) {
    const UnitCaptions& sv = CaptionsFor(kSv);
    const UnitCaptions& r = CaptionsFor(kR);
    EXPECT_EQ(sv.doseUnit, "µSv");
    EXPECT_EQ(r.doseUnit, "mR");
    EXPECT_EQ(sv.doseLevels.front(), "10 µSv");
    EXPECT_EQ(r.doseLevels.front(), "1 mR");
    EXPECT_EQ(sv.doseLevels.back(), "1 Sv");
    EXPECT_EQ(r.doseLevels.back(), "100 R");
    EXPECT_EQ(sv.rateLevels[2], "1 mSv/h");
    EXPECT_EQ(r.rateLevels[2], "100 mR/h");
    EXPECT_EQ(sv.chirpRates[0], "Chirp / 0.1 µSv");
    EXPECT_EQ(r.chirpRates[3], "Chirp / 10 mR");
    EXPECT_EQ(sv.doseList[1], "mSv");
    EXPECT_EQ(r.doseList[1], "R");
    EXPECT_EQ(sv.rateList[0], "µSv/h");
    EXPECT_EQ(r.rateList[1], "R/h");
}

}  // namespace
}  // namespace kel20
