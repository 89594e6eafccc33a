/*
 * Checks the KEL-20/30 and KEL-20 configuration printouts byte for byte against golden texts, with
 * a fixed date string. Builder functions fill the field structures for each golden file, some
 * starting from another builder and changing a few fields. Further tests check single lines: line
 * eight without a second alarm, the date's column, and the alarm text of every option in both
 * units.
 */
#include "reports/printout.h"

#include <gtest/gtest.h>

#include "tests/reports/golden.h"

namespace {

using reports::testing::Golden;
using reports::testing::MaskDate;

// Passed to the printouts as the date text as it stands, so the golden files can contain it.
constexpr const char* kDate = "2026-12-12 09:30:00";

// Sv units in Stand Alone mode, with the button functions enabled and several of them set.
reports::Kel2030Fields StandAloneSv() {
    reports::Kel2030Fields f;
    f.standAlone = true;
    f.serial = "123456";
    f.version = "KEL12.0195";
    f.coefficient = "1.023";
    f.dose = "12.3";
    f.doseRate = "4.5";
    f.doseRateTime = "12:34";
    f.chirper = {true, 2, "Chirp / 1 µSv"};
    f.alarm1 = "100";
    f.alarm2 = "500";  // hidden in Stand Alone mode
    f.doseRateAlarm = "10";
    f.timerAlarm = "001:00:00";
    f.serviceCounter = "250";
    f.testResult = "123  456";
    f.displayDose = true;
    f.battery = "85";
    f.id = "42";
    f.work = "7";
    f.memo = "HALL 3";
    f.buttons = {.enabled = true,
                 .doseClear = true,
                 .setAndShow = true,
                 .batteryTest = true,
                 .display = true,
                 .alarmAck = true};
    return f;
}

// R units in System mode, with two flags, a nine-digit id and only Show Only among the button
// functions.
reports::Kel2030Fields SystemRFlags() {
    reports::Kel2030Fields f;
    f.unitR = true;
    f.system = true;
    f.serial = "000777";
    f.version = "95";
    f.coefficient = "0.987";
    f.dose = "1.2";
    f.doseRate = "0.4";
    f.doseRateTime = "01:02";
    f.chirper = {true, 1, "Chirp / 0.01 mR"};
    f.alarm1 = "10";
    f.alarm2 = "50";
    f.doseRateAlarm = "2";
    f.timerAlarm = "000:00:00";
    f.serviceCounter = "3";
    f.flags = {"P", "T"};
    f.testResult = "100  200";
    f.displayId = true;
    f.battery = "100";
    f.id = "123456789";
    f.work = "1234567";
    f.buttons = {.enabled = true, .showOnly = true};
    return f;
}

reports::Kel2030Fields ButtonDisabled() {
    reports::Kel2030Fields f;
    f.system = true;
    f.serial = "5";
    f.chirper = {false, 3, "Chirp / 10 µSv"};
    f.flags = {"G", "C"};
    f.displayDose = true;
    // the functions stay checked in the window but are not printed
    f.buttons = {.enabled = false,
                 .doseClear = true,
                 .setAndShow = true,
                 .batteryTest = true,
                 .switchOnOff = true,
                 .chirpOnOff = true,
                 .display = true,
                 .alarmAck = true};
    return f;
}

TEST(Kel2030Printout, MatchesTheGoldenTexts) {
    const struct {
        const char* golden;
        reports::Kel2030Fields fields;
    } cases[] = {
        {"kel2030_standalone_sv.txt", StandAloneSv()},
        {"kel2030_system_r_flags.txt", SystemRFlags()},
        {"kel2030_button_disabled.txt", ButtonDisabled()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string golden = Golden(c.golden);
        // Golden returns an empty string when the file cannot be read, so a missing golden file
        // fails here rather than as a mismatch.
        ASSERT_FALSE(golden.empty());
        EXPECT_EQ(reports::Kel2030Printout(c.fields, kDate), golden);
    }
}

TEST(Kel2030Printout, LineEightKeepsTheJoiningBlankWithoutASecondAlarm) {
    reports::Kel2030Fields f = SystemRFlags();
    f.alarm2.clear();
    // With alarm2 empty, the line still ends with the two blanks that would join the second alarm;
    // the unit is mR because unitR is set.
    EXPECT_NE(reports::Kel2030Printout(f, kDate).find("\r\n           Dose Alarm 1 : 10 mR  \r\n"),
              std::string::npos);
}

TEST(Kel2030Printout, DateAndTimeStartInColumn59) {
    const std::string text = reports::Kel2030Printout(StandAloneSv(), "NOW");
    // The heading is 31 characters and 27 blanks follow it, so the date starts at index 58, which
    // is column 59.
    EXPECT_NE(text.find("\r\n        KEL-20/30 Configuration" + std::string(27, ' ') + "NOW\r\n"),
              std::string::npos);
    // Apart from the masked date, the text must match the golden file made with kDate.
    EXPECT_EQ(MaskDate(text), MaskDate(Golden("kel2030_standalone_sv.txt")));
}

// Common fields that each KEL-20 builder starts from and then changes.
reports::Kel20Fields Kel20Base() {
    reports::Kel20Fields f;
    f.serial = "654321";
    f.version = "KEL20V2.01B";
    f.coefficient = "1.100";
    f.dose = "0.5";
    f.testResult = "111  222";
    return f;
}

// Sv units with preset alarm options, whose captions are printed in place of a value.
reports::Kel20Fields SvLevels() {
    reports::Kel20Fields f = Kel20Base();
    f.chirper = {true, 0, "Chirp / Pulse"};
    f.doseAlarm = 2;
    f.doseAlarmCaption = "10 µSv";
    f.doseRateAlarm = 4;
    f.doseRateAlarmCaption = "1 mSv/h";
    return f;
}

reports::Kel20Fields CustomSv() {
    reports::Kel20Fields f = Kel20Base();
    f.serial = "100200";
    f.coefficient = "0.950";
    f.dose = "7.0";
    f.chirper = {true, 4, "Chirp / 100 µSv"};
    f.doseAlarm = 8;
    f.doseAlarmCaption = "Custom";
    f.customDose = "50";
    f.customDoseUnit = 1;
    f.doseRateAlarm = 8;
    f.doseRateAlarmCaption = "Custom";
    f.customDoseRate = "150";
    f.customDoseRateUnit = 0;
    f.errors = {true, false, true, false, false};
    f.displayDose = true;
    f.buttons = {.enabled = true, .setAndShow = true, .switchOnOff = true, .chirpOnOff = true};
    return f;
}

// Starts from CustomSv and switches to R units, changing the custom values, errors and buttons and
// clearing dose and test result.
reports::Kel20Fields CustomR() {
    reports::Kel20Fields f = CustomSv();
    f.unitR = true;
    f.serial = "100201";
    f.dose.clear();
    f.chirper = {false, 1, "Chirp / 0.01 mR"};
    f.customDose = "25";
    f.customDoseUnit = 1;
    f.customDoseRate = "15";
    f.customDoseRateUnit = 0;
    f.errors = {false, false, false, true, true};
    f.testResult.clear();
    // the KEL-20 has no alarm acknowledge: never printed
    f.buttons = {
        .enabled = true, .doseClear = true, .batteryTest = true, .display = true, .alarmAck = true};
    return f;
}

reports::Kel20Fields RCaptions() {
    reports::Kel20Fields f = Kel20Base();
    f.unitR = true;
    f.serial = "1";
    f.coefficient = "1";
    f.dose = "3.0";
    f.chirper = {true, 2, "Chirp / 0.1 mR"};
    f.doseAlarm = 3;
    f.doseAlarmCaption = "10 mR";
    f.doseRateAlarm = 0;
    f.errors = {false, true, false, false, false};
    f.testResult.clear();
    f.displayDose = true;
    return f;
}

TEST(Kel20Printout, MatchesTheGoldenTexts) {
    const struct {
        const char* golden;
        reports::Kel20Fields fields;
    } cases[] = {
        {"kel20_sv_levels.txt", SvLevels()},
        {"kel20_custom_sv.txt", CustomSv()},
        {"kel20_custom_r.txt", CustomR()},
        {"kel20_r_captions.txt", RCaptions()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string golden = Golden(c.golden);
        ASSERT_FALSE(golden.empty());
        EXPECT_EQ(reports::Kel20Printout(c.fields, kDate), golden);
    }
}

// Option 1 prints No Alarm, and the preset options print their caption with µ as u. In the rate
// text, 100 µSv gains /h while 1 mR and 10 mSv do not. Option 8 prints the custom 9 with uSv for
// unit 0 and mSv for unit 1, and in R units with mR and a trailing blank.
TEST(Kel20Printout, AlarmLevelsOfEveryOptionInBothUnits) {
    const struct {
        int option;
        bool r;
        const char* caption;
        int unit;
        const char* dose;  // what follows "Dose Alarm : "
        const char* rate;  // what follows "Dose Rate Alarm : "
    } cases[] = {
        {1, false, "No Alarm", 0, "No Alarm", "No Alarm"},
        {2, true, "1 mR", 0, "1 mR", "1 mR"},
        {3, false, "100 µSv", 0, "100 uSv", "100 uSv/h"},
        {5, false, "10 mSv", 0, "10 mSv", "10 mSv"},
        {8, true, "Custom", 0, " 9 mR ", "9 mR/h "},
        {8, false, "Custom", 0, " 9 uSv", "9 uSv/h"},
        {8, false, "Custom", 1, " 9 mSv", "9 mSv/h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        reports::Kel20Fields f = Kel20Base();
        f.unitR = c.r;
        f.doseAlarm = c.option;
        f.doseAlarmCaption = c.caption;
        f.customDose = "9";
        f.customDoseUnit = c.unit;
        f.doseRateAlarm = c.option;
        f.doseRateAlarmCaption = c.caption;
        f.customDoseRate = "9";
        f.customDoseRateUnit = c.unit;
        const std::string line = std::string("        Dose Alarm : ") + c.dose +
                                 "    Dose Rate Alarm : " + c.rate + "\r\n";
        EXPECT_NE(reports::Kel20Printout(f, kDate).find(line), std::string::npos) << line;
    }
}

TEST(PrintoutDateTime, IsTheLocalTimeInIsoForm) {
    // Each field is zero-padded to its width, so month 1 prints as 01 and hour 3 as 03.
    EXPECT_EQ(reports::PrintoutDateTime({2027, 1, 2, 3, 4, 5}), "2027-01-02 03:04:05");
}

}  // namespace
