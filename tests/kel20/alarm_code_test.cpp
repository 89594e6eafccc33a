/*
 * Tests for converting between four-character alarm codes and the KEL-20 window's alarm options
 * and custom level boxes. OptionOfCode maps a code to an option index, and FixedAlarmCode maps an
 * index back to a code. CustomLevelOfCode turns a code into the text and unit entry of a custom
 * box, and CustomAlarmCode turns such a box back into a code, or into nothing when the level is
 * out of range. In the cases below, a code reads as a three-digit mantissa followed by an exponent
 * digit: "1501" is 150 µSv, "1502" is 1500 µSv, and "0106" is 1 Sv.
 */
#include "kel20/alarm_code.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace kel20 {
namespace {

// The result for a code that selects no option at all, which is distinct from kNoAlarmOption and
// kCustomOption.
constexpr std::optional<int> kNone = std::nullopt;

struct OptionCase {
    Alarm alarm;
    const char* code;
    std::optional<int> option;  // 0 = Option1 / Option9 ... 7 = Custom
};

// Exponent digit 0 means "No Alarm" whatever the mantissa is, as "2530" shows. The same code can
// select an option for the dose and nothing for the dose rate, as "0013" and "1002" do.
TEST(OptionOfCode, RowsInOrder) {
    for (const OptionCase& c : {
             OptionCase{Alarm::Dose, "1002", 3},  // Option4, 1 mSv
             {Alarm::Dose, "0000", kNoAlarmOption},
             {Alarm::Dose, "2530", kNoAlarmOption},  // exponent 0 first: no alarm
             {Alarm::Dose, "0101", 1},
             {Alarm::Dose, "0013", 2},
             {Alarm::Dose, "0102", 2},
             {Alarm::Dose, "1001", 2},
             {Alarm::Dose, "0016", 5},
             {Alarm::Dose, "1005", 6},
             {Alarm::Dose, "0106", 6},
             {Alarm::Dose, "0253", kCustomOption},
             {Alarm::Dose, "0502", kCustomOption},
             // a fixed mantissa that matches no row selects nothing
             {Alarm::Dose, "0107", kNone},
             {Alarm::Dose, "0011", kNone},
             {Alarm::DoseRate, "0013", kNone},
             {Alarm::DoseRate, "1002", kNone},
             {Alarm::DoseRate, "0000", kNoAlarmOption},
             {Alarm::DoseRate, "0102", 2},  // Option11
             {Alarm::DoseRate, "0106", 6},
             {Alarm::DoseRate, "1501", kCustomOption},
         }) {
        // Only the alarm kind and the code decide the option, so each row is an independent check.
        EXPECT_EQ(OptionOfCode(c.alarm, c.code), c.option) << c.code;
    }
}

struct LevelCase {
    const char* code;
    bool rUnits;
    CustomLevel shown;
};

// Entry 0 is the smaller unit and entry 1 the larger. "1501" is 150 µSv, so it shows "150" in
// entry 0. "1502" is 1500 µSv, so it shows "1.5" in entry 1. In R units the same level reads ten
// times smaller: "1502" gives "0.15" R, and "0052" (50 µSv) gives "5" mR.
TEST(CustomLevelOfCode, MicroOrMilliAndRUnits) {
    for (const LevelCase& c : {
             LevelCase{"0253", false, {"2.5", 1}},  // 2500 µSv
             {"0253", true, {"0.25", 1}},
             {"0502", false, {"500", 0}},
             {"0502", true, {"50", 0}},
             {"1501", false, {"150", 0}},
             {"1502", false, {"1.5", 1}},
             {"1502", true, {"0.15", 1}},
             {"0052", true, {"5", 0}},
             {"0051", true, {"0.5", 0}},
             {"9992", false, {"9.99", 1}},
             // a fraction that does not fit the box's four characters loses its leading zero
             {"9992", true, {".999", 1}},
             {"1232", true, {".123", 1}},
             {"1233", true, {"1.23", 1}},
         }) {
        // The streamed code and unit flag identify which row failed.
        EXPECT_EQ(CustomLevelOfCode(c.code, c.rUnits), c.shown) << c.code << " " << c.rUnits;
    }
}

// Options 0 to 6 give "010" followed by the option digit. Anything outside that range, whether no
// selection or custom, falls back to "0100".
TEST(FixedAlarmCode, MantissaTen) {
    EXPECT_EQ(FixedAlarmCode(0), "0100");
    EXPECT_EQ(FixedAlarmCode(1), "0101");
    EXPECT_EQ(FixedAlarmCode(6), "0106");
    EXPECT_EQ(FixedAlarmCode(-1), "0100");  // none selected
    EXPECT_EQ(FixedAlarmCode(kCustomOption), "0100");
}

struct CodeCase {
    Alarm alarm;
    const char* text;
    int entry;
    bool rUnits;
    std::optional<std::string> code;  // none: out of range
};

// A level that is empty, zero, not a number, or above 1 Sv is rejected. Entry 1 scales the text to
// the larger unit, so "1.5" in entry 1 gives 1500 µSv, which is "1502". Rounding happens before
// the digits are counted: "999.5" rounds to 1000 and becomes "0103", whereas "999.4" stays "9991".
TEST(CustomAlarmCode, ConversionNormalisationAndRange) {
    // An empty optional, which is how CustomAlarmCode reports an out-of-range level.
    const std::optional<std::string> outOfRange;
    for (const CodeCase& c : {
             CodeCase{Alarm::Dose, "150", 0, false, "1501"},
             {Alarm::Dose, "2500", 0, false, "2502"},
             {Alarm::Dose, "1.5", 1, false, "1502"},
             {Alarm::Dose, "100", 0, false, "0102"},
             {Alarm::Dose, "9999", 0, false, "9992"},  // the fourth digit is dropped
             {Alarm::Dose, "1000", 1, false, "0106"},  // 1 Sv, accepted
             {Alarm::Dose, "1100", 1, false, outOfRange},
             {Alarm::Dose, "", 0, false, outOfRange},
             {Alarm::Dose, "0", 0, false, outOfRange},
             {Alarm::Dose, "abc", 1, false, outOfRange},
             {Alarm::Dose, "0.5", 1, false, "5001"},
             {Alarm::Dose, "1", 0, false, "0011"},      // only the dose rate moves 001
             {Alarm::DoseRate, "1", 0, false, "0100"},  // 1 µSv/h: the code of "No Alarm"
             {Alarm::DoseRate, "0.4", 0, false, outOfRange},
             {Alarm::DoseRate, "1000", 1, false, "0106"},
             // R units: the box holds mR or R
             {Alarm::DoseRate, "1", 0, true, "0101"},
             {Alarm::Dose, "15", 0, true, "0152"},
             {Alarm::Dose, "0.5", 1, true, "5002"},
             {Alarm::Dose, "100", 1, true, "0106"},  // 100 R = 1 Sv
             {Alarm::Dose, "101", 1, true, outOfRange},
             // rounding: half up, on the value before the digits are counted
             {Alarm::Dose, "999.4", 0, false, "9991"},
             {Alarm::Dose, "999.5", 0, false, "0103"},
             {Alarm::Dose, "0.9996", 1, false, "0103"},
             {Alarm::Dose, "9999999999999999999", 0, false, outOfRange},
         }) {
        EXPECT_EQ(CustomAlarmCode(c.alarm, c.text, c.entry, c.rUnits), c.code)
            << c.text << " entry " << c.entry << (c.rUnits ? " R" : " Sv");
    }
}

// A round trip must keep the box, not just the code. For example, "9992" in R units shows ".999"
// in entry 1, and writing ".999" back must produce a code that shows ".999" again.
TEST(CustomAlarmCode, WritingTheShownBoxKeepsTheLevel) {
    for (const char* code : {"0253", "0502", "1501", "1502", "9992", "1232", "2502", "5001"}) {
        for (bool r : {false, true}) {
            const CustomLevel box = CustomLevelOfCode(code, r);
            const auto back = CustomAlarmCode(Alarm::Dose, box.text, box.entry, r);
            ASSERT_TRUE(back) << code;
            EXPECT_EQ(CustomLevelOfCode(*back, r), box) << code << (r ? " R" : " Sv");
        }
    }
}

// Each alarm kind has its own out-of-range message.
TEST(RangeMessage, PerAlarm) {
    EXPECT_EQ(RangeMessage(Alarm::Dose), "Custom dose alarm is out of allowed range !");
    EXPECT_EQ(RangeMessage(Alarm::DoseRate), "Custom dose rate alarm is out of allowed range !");
}

}  // namespace
}  // namespace kel20
