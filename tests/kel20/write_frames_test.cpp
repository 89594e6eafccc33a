/*
 * Checks how edited KEL-20 settings are turned back into write frames. SettingsDigits encodes the
 * settings as three hex digits. SettingsAlarmFrame puts those digits after the two alarm codes in
 * one "W_P…_K…" frame. ChirpSerialFrame builds the second frame from the chirp option and, when a
 * serial is given, a six-digit serial.
 */
#include "kel20/write_frames.h"

#include <gtest/gtest.h>

#include "kel20/alarm_code.h"

namespace kel20 {
namespace {

Settings settingsOf(std::initializer_list<Setting> on) {
    Settings s;
    for (Setting b : on)
        s.set(b, true);
    return s;
}

TEST(SettingsDigits, K2BitZeroIsAlwaysWritten) {
    // "_K" 5E3 as read comes back with K2 bit 0 set
    const auto read = DecodeSettings("5E3");
    ASSERT_TRUE(read);
    // K2 bit 0 is the Reserved bit and is always set, so "5E3" is written as "5F3" and empty
    // settings as "010".
    EXPECT_EQ(SettingsDigits(*read), "5F3");
    // push button only, default display dose, R units
    EXPECT_EQ(SettingsDigits(settingsOf({Setting::Button})), "030");
    EXPECT_EQ(SettingsDigits(Settings{}), "010");
    EXPECT_EQ(SettingsDigits(*DecodeSettings("FFF")), "FFF");
    // With DoseAlarm, ShowOnly and SvUnits on, K1 gets 8, K2 only the forced 1, and K3 gets 8 + 1
    // = 9, giving "819".
    EXPECT_EQ(SettingsDigits(settingsOf({Setting::DoseAlarm, Setting::ShowOnly, Setting::SvUnits})),
              "819");
}

TEST(SettingsAlarmFrame, AfterReadingWithoutEdits) {
    // read: "_K" 5E3, dose-rate code 0102, dose code 0013 (shown as Option3, written as 0102)
    const Settings s = *DecodeSettings("5E3");
    // Codes are written through the selected option, not copied from the reply, so the last four
    // "_P" digits written need not equal the dose code read.
    const auto doseOption = OptionOfCode(Alarm::Dose, "0013");
    const auto rateOption = OptionOfCode(Alarm::DoseRate, "0102");
    ASSERT_TRUE(doseOption && rateOption);
    EXPECT_EQ(SettingsAlarmFrame(FixedAlarmCode(*rateOption), FixedAlarmCode(*doseOption), s),
              "W_P01020102_K5F3");
    EXPECT_EQ(ChirpSerialFrame(2, std::nullopt), "W_U2");
}

TEST(SettingsAlarmFrame, Example) {
    EXPECT_EQ(SettingsAlarmFrame("0103", "0102", *DecodeSettings("5E3")), "W_P01030102_K5F3");
    EXPECT_EQ(SettingsAlarmFrame("0100", "2502", settingsOf({Setting::Button})),
              "W_P01002502_K030");
}

TEST(ChirpDigit, SelectedOption) {
    EXPECT_EQ(ChirpDigit(0), '0');
    EXPECT_EQ(ChirpDigit(1), '1');
    EXPECT_EQ(ChirpDigit(2), '2');
    EXPECT_EQ(ChirpDigit(3), '3');
    EXPECT_EQ(ChirpDigit(4), '4');
    EXPECT_EQ(ChirpDigit(-1), '1');  // none selected
}

TEST(SerialDigits, SixDigitsFractionDropped) {
    // The text is cut at the fraction, zero-padded to six digits, read as 0 when it is not a
    // number, and capped at 999999.
    EXPECT_EQ(SerialDigits("12.7"), "000012");
    EXPECT_EQ(SerialDigits("1234"), "001234");
    EXPECT_EQ(SerialDigits(""), "000000");
    EXPECT_EQ(SerialDigits("x"), "000000");
    EXPECT_EQ(SerialDigits("99999999"), "999999");
}

TEST(ChirpSerialFrame, SerialOnlyInFactoryMode) {
    EXPECT_EQ(ChirpSerialFrame(2, "12.7"), "W_U2_R000012");
    EXPECT_EQ(ChirpSerialFrame(2, "1234"), "W_U2_R001234");
    // Without a serial only the chirp digit is sent, and no selection (-1) still writes option 1.
    EXPECT_EQ(ChirpSerialFrame(-1, std::nullopt), "W_U1");
}

}  // namespace
}  // namespace kel20
