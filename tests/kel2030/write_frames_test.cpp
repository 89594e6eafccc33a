/*
 * Checks the builders that turn control texts and flags into write frames for the dosimeter. Each
 * command starts with W_ and a field letter, numbers go out as hex, and out-of-range values are
 * clamped rather than rejected. The expected strings fix exact widths: six hex digits for serial,
 * work, dose rate, timer and each alarm level, and the shortest form for the ID.
 */
#include "kel2030/write_frames.h"

#include <gtest/gtest.h>

namespace kel2030 {
namespace {

TEST(SettingsCommand, Example) {
    // chirp / pulse, chirper and button enabled, Sv, default display dose, dose alarm set and
    // shown, System mode
    EXPECT_EQ(SettingsCommand({0, 0xC0, 0x81, false, false}), "W_u0_KC0_k81");
}

// The _Z suffix, with R or S chosen by the fifth field, appears only when the fourth field is
// true; with it false, the units choice is left out of the frame.
TEST(SettingsCommand, UnitsOnlyInFactoryMode) {
    EXPECT_EQ(SettingsCommand({4, 0xC8, 0x00, true, true}), "W_u4_KC8_k00_ZR");
    EXPECT_EQ(SettingsCommand({2, 0x04, 0x01, true, false}), "W_u2_K04_k01_ZS");
    EXPECT_EQ(SettingsCommand({2, 0x08, 0x01, false, true}), "W_u2_K08_k01");
}

struct AlarmCase {
    const char* alarm1;
    const char* alarm2;
    const char* command;
    int count;
};

class AlarmCommandTest : public ::testing::TestWithParam<AlarmCase> {};

TEST_P(AlarmCommandTest, HighestAlarmFirst) {
    const auto& c = GetParam();
    const AlarmCommandResult r = AlarmCommand(c.alarm1, c.alarm2);
    EXPECT_EQ(r.command, c.command);
    EXPECT_EQ(r.count, c.count);
}

// The level count comes first, then each level in tenths of µSv as six hex digits, higher one
// first: 20 and 10 give 0000C8 then 000064. 12.5 gives 7D, and a value past six digits clamps to
// FFFFFF.
INSTANTIATE_TEST_SUITE_P(
    Boxes, AlarmCommandTest,
    ::testing::Values(AlarmCase{"10", "20", "W_L20000C8000064", 2},
                      AlarmCase{"10", "", "W_L1000064", 1},
                      // one level set: the first box is sent even when it is the empty one
                      AlarmCase{"", "20", "W_L1000000", 1}, AlarmCase{"", "  ", "W_L0", 0},
                      AlarmCase{"12.5", "", "W_L100007D", 1},
                      AlarmCase{"9999999", "", "W_L1FFFFFF", 1}));

// 2^32 and anything larger clamp to FFFFFFFF, and a blank box sends 0 rather than nothing.
TEST(IdCommand, ShortestHexUpTo32Bits) {
    EXPECT_EQ(IdCommand("0"), "W_I0");
    EXPECT_EQ(IdCommand(""), "W_I0");
    EXPECT_EQ(IdCommand("255"), "W_IFF");
    EXPECT_EQ(IdCommand("4294967296"), "W_IFFFFFFFF");
    EXPECT_EQ(IdCommand("99999999999999999999999"), "W_IFFFFFFFF");
}

TEST(SerialAndWork, SixHexDigits) {
    EXPECT_EQ(SerialCommand("54321"), "W_R00D431");
    EXPECT_EQ(SerialCommand("99999999"), "W_RFFFFFF");
    EXPECT_EQ(WorkCommand("1234"), "W_W0004D2");
    EXPECT_EQ(WorkCommand(""), "W_W000000");
    EXPECT_EQ(WorkCommand("2.5"), "W_W000002");  // halves to even
}

TEST(MemoCommand, TrimmedOrOneBlank) {
    EXPECT_EQ(MemoCommand(""), "W_M1 ");
    EXPECT_EQ(MemoCommand("    "), "W_M1 ");
    EXPECT_EQ(MemoCommand("  ROOM 12 "), "W_M1ROOM 12");
    // a carriage return would end the frame on the line
    EXPECT_EQ(MemoCommand("A\rB\n"), "W_M1AB");
}

TEST(DoseRateCommand, Tenths) {
    EXPECT_EQ(DoseRateCommand("10"), "W_U000064");
    EXPECT_EQ(DoseRateCommand(""), "W_U000000");
    EXPECT_TRUE(IsBlank(" "));
}

// 999:00:00 lies past the 24-bit field and clamps to FFFFFF, while the 165:42:03 maximum still
// fits as FFFFF7.
TEST(TimerCommand, Ticks) {
    EXPECT_EQ(TimerCommand("00:00:00"), "W_O000000");
    EXPECT_EQ(TimerCommand("00:01:30"), "W_O0009E3");
    EXPECT_EQ(TimerCommand("165:42:03"), "W_OFFFFF7");
    EXPECT_EQ(TimerCommand("01:00:00"), "W_O018B82");
    EXPECT_EQ(TimerCommand("999:00:00"), "W_OFFFFFF");
}

// Only status 0 adds H1 and h0; every other status gets H0, and a negative status is sent as 00
// with H0.
TEST(StatusCommand, OffAddsTheTwoFixedFields) {
    EXPECT_EQ(StatusCommand(0), "W_S00_H1_h0_F1");
    EXPECT_EQ(StatusCommand(1), "W_S01_H0_F1");
    EXPECT_EQ(StatusCommand(2), "W_S02_H0_F1");
    EXPECT_EQ(StatusCommand(3), "W_S03_H0_F1");
    EXPECT_EQ(StatusCommand(-1), "W_S00_H0_F1");
}

// When neither part is confirmed the result is empty, so no reset frame is built.
TEST(ResetCommand, TheConfirmedPartsThenF1) {
    EXPECT_EQ(ResetCommand(true, false), "W_D0_P0_Q0_F1");
    EXPECT_EQ(ResetCommand(false, true), "W_G0_F1");
    EXPECT_EQ(ResetCommand(true, true), "W_D0_P0_Q0_G0_F1");
    EXPECT_EQ(ResetCommand(false, false), "");
}

// Surrounding spaces are ignored and case does not matter. A tab, an inner space or a wrong letter
// count makes the text not match.
TEST(ResetCommand, KlovaInTheCounterBoxAsksForTheCounterReset) {
    for (const char* text : {"KLOVA", "klova", "  KlOvA ", "KLOVA  "})
        EXPECT_TRUE(RequestsCounterReset(text)) << text;
    for (const char* text : {"", "123.4", "KLOV", "KLOVAS", "K LOVA", "\tKLOVA"})
        EXPECT_FALSE(RequestsCounterReset(text)) << text;
}

}  // namespace
}  // namespace kel2030
