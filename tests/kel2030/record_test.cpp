/*
 * Checks the reply parser for KEL-20/30 readings. FindTag finds a tag, Cut takes a slice clipped
 * to the reply, and ParseReply turns a whole "#R_..." reply into ReplyFields. In ReplyFields, a
 * member stays empty when its tag is missing. The tests trace hex fields to their scaled text,
 * timer ticks to whole seconds, and settings bytes to single bits. Parameterised suites cover the
 * alarm counts and tick rounding, and every malformed or cut-short reply must give partial values
 * rather than throw.
 */
#include "kel2030/record.h"

#include <gtest/gtest.h>

namespace kel2030 {
namespace {

// Positions count from the '#'. In "#R_C_K12_k34" the tag "_K" starts at 4 and "_k" at 8, so case
// matters. With two "_D" tags, the first one, at 4, wins.
TEST(FindTag, IsCaseSensitiveAndTakesTheFirstOccurrence) {
    EXPECT_EQ(FindTag("#R_C_K12_k34", "_k"), 8u);
    EXPECT_EQ(FindTag("#R_C_K12_k34", "_K"), 4u);
    EXPECT_EQ(FindTag("#R_P_D000001_D000002", "_D"), 4u);
    EXPECT_FALSE(FindTag("#R_P000001", "_D").has_value());
}

// A start past the end, such as 40 in a four-character reply, gives an empty string rather than an
// exception.
TEST(Cut, ClipsAtTheEndOfTheReply) {
    EXPECT_EQ(Cut("#R_V64", 4, 2), "64");
    EXPECT_EQ(Cut("#R_V6", 4, 2), "6");
    EXPECT_EQ(Cut("#R_V", 4, 2), "");
    EXPECT_EQ(Cut("#R_V", 40, 2), "");
}

struct AlarmCase {
    const char* reply;
    int count;
    const char* alarm1;
    const char* alarm2;
};

class AlarmLevelsTest : public ::testing::TestWithParam<AlarmCase> {};

// texts[0] is always alarm 1 and texts[1] alarm 2, whatever order the groups have in the reply.
TEST_P(AlarmLevelsTest, HighestAlarmComesFirst) {
    const auto& c = GetParam();
    const ReplyFields f = ParseReply(c.reply);
    ASSERT_TRUE(f.doseAlarms.has_value());
    EXPECT_EQ(f.doseAlarms->count, c.count);
    EXPECT_EQ(f.doseAlarms->texts[0], c.alarm1);
    EXPECT_EQ(f.doseAlarms->texts[1], c.alarm2);
}

// Each group is six hex digits in tenths. In "L20000C8000064", 0000C8 is 200, shown as "20" for
// alarm 2, and 000064 is 100, shown as "10" for alarm 1. With count 3 the two boxes take the last
// two groups. A non-digit count gives 0.
INSTANTIATE_TEST_SUITE_P(
    Counts, AlarmLevelsTest,
    ::testing::Values(AlarmCase{"#R_L0_Q_T", 0, "", ""}, AlarmCase{"#R_L1000064_Q_T", 1, "10", ""},
                      // count 2: the first group is alarm 2
                      AlarmCase{"#R_L20000C8000064_Q_T", 2, "10", "20"},
                      AlarmCase{"#R_L200007D000019", 2, "2.5", "12.5"},
                      // a third level has no box; the first two are still found by the formula
                      AlarmCase{"#R_L300012C0000C8000064", 3, "10", "20"},
                      AlarmCase{"#R_LX000064", 0, "", ""},
                      // a reply cut short gives what is there, never a crash
                      AlarmCase{"#R_L2", 2, "0", "0"}));

struct TimeCase {
    const char* reply;
    int64_t seconds;
};

class TimerTicksTest : public ::testing::TestWithParam<TimeCase> {};

// Ticks last 128/3600 s each and are rounded. 0x1C is 28 ticks, or 0.9956 s, which gives 1.
// 0x018B82 is 101250 ticks, exactly 3600 s. 0xFFFFF7 and 0xFFFFFF both give 596523.
TEST_P(TimerTicksTest, RoundsTicksToWholeSeconds) {
    const ReplyFields f = ParseReply(GetParam().reply);
    ASSERT_TRUE(f.timerSeconds.has_value());
    EXPECT_EQ(*f.timerSeconds, GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Ticks, TimerTicksTest,
                         ::testing::Values(TimeCase{"#R_O000000", 0}, TimeCase{"#R_O000001", 0},
                                           TimeCase{"#R_O00001C", 1},  // 0.9956 s
                                           TimeCase{"#R_O018B82", 3600},
                                           TimeCase{"#R_OFFFFF7", 596523},
                                           TimeCase{"#R_OFFFFFF", 596523}));

// The ticks run from "_Q" to the first "_T" and are shown as hours, minutes and seconds. An empty
// field gives 00:00:00, and a missing "_Q" leaves the value unset.
TEST(MaxDoseRateTime, EndsAtTheFirstT) {
    EXPECT_EQ(ParseReply("#R_P000019_Q018B82_T").maxDoseRateAt, "01:00:00");
    EXPECT_EQ(ParseReply("#R_P000019_Q_T").maxDoseRateAt, "00:00:00");
    EXPECT_EQ(ParseReply("#R_Q00001C_T").maxDoseRateAt, "00:00:01");
    // no "_T" at all, as in the read-back after a reset: the six digits after the tag
    EXPECT_EQ(ParseReply("#R_Q00001C").maxDoseRateAt, "00:00:01");
    EXPECT_EQ(ParseReply("#R_D000000_P000000_Q018B82_G0000000F").maxDoseRateAt, "01:00:00");
    EXPECT_EQ(ParseReply("#R_D000000_Q_G0000000F").maxDoseRateAt, "00:00:00");
    // more digits than any tick count can have: read as no time, not as a crash
    EXPECT_EQ(ParseReply("#R_QFFFFFFFFFFFFFFFFFFFF_T").maxDoseRateAt, "00:00:00");
    EXPECT_FALSE(ParseReply("#R_P000019").maxDoseRateAt.has_value());
}

// The dose is held in tenths, so 0x0004D2 is 1234. Sv drops the tenths. R shows them after a comma
// unless they are zero.
TEST(Dose, WholeUnitsInSvTenthsAfterACommaInR) {
    EXPECT_EQ(ParseReply("#R_D0004D2").doseTenths, 1234);
    EXPECT_EQ(DoseText(1234, false), "123");
    EXPECT_EQ(DoseText(1234, true), "123,4");
    EXPECT_EQ(DoseText(1230, false), "123");
    EXPECT_EQ(DoseText(1230, true), "123");
    EXPECT_EQ(DoseText(5, true), "0,5");
}

// All three fields count tenths but are formatted differently. The maximum dose rate always keeps
// one decimal (20 gives "2.0"). The alarm drops ".0" (100 gives "10"). The counter reads eight hex
// digits, so 0xFFFFFFFF gives 429496729.5.
TEST(Scaling, TenthsOfTheUnit) {
    const ReplyFields f = ParseReply("#R_P000019_D000000_U000064_G0000000F");
    EXPECT_EQ(f.maxDoseRate, "2.5");
    EXPECT_EQ(f.doseRateAlarm, "10");
    EXPECT_EQ(f.serviceCounter, "1.5");
    EXPECT_EQ(ParseReply("#R_P000014").maxDoseRate, "2.0");
    EXPECT_EQ(ParseReply("#R_GFFFFFFFF").serviceCounter, "429496729.5");
    EXPECT_EQ(ParseReply("#R_U000019").doseRateAlarm, "2.5");
}

// 0xC8 is 11001000 in binary, so bits 7, 6 and 3 are set and bit 2 is clear.
TEST(SettingsBits, TwoUpperHexDigitsHighBitFirst) {
    const ReplyFields f = ParseReply("#R_C_KC8_k82");
    ASSERT_TRUE(f.settingsK && f.settingsk);
    EXPECT_EQ(f.settingsK->value, 0xC8);
    EXPECT_TRUE(f.settingsK->bit(7));
    EXPECT_TRUE(f.settingsK->bit(3));
    EXPECT_FALSE(f.settingsK->bit(2));
    EXPECT_EQ(f.settingsk->value, 0x82);
    // lower-case or cut-short digits are not a settings byte: the controls keep their values
    EXPECT_FALSE(ParseReply("#R_Kc8").settingsK.has_value());
    EXPECT_FALSE(ParseReply("#R_K8").settingsK.has_value());
    EXPECT_FALSE(ParseReply("#R_K").settingsK.has_value());
}

TEST(Flags, BitIShowsLabelI) {
    EXPECT_EQ(ParseReply("#R_F81").flags->value, 0x81);
    EXPECT_EQ(ParseReply("#R_F00").flags->value, 0);
    EXPECT_FALSE(ParseReply("#R_F8").flags.has_value());
}

// Serial 0x00D431 is 54321. The test result splits into two three-character halves joined by two
// spaces. The coefficient keeps its letter only in fieldValue.
TEST(IdentityBlock, SerialVersionTestResultCoefficient) {
    const ReplyFields f = ParseReply("#R_R00D431_A2.31/22.93_F81_jABCDEF_CK00000004D2");
    EXPECT_EQ(f.serial, "54321");
    EXPECT_EQ(f.version, "2.31/22.93");
    EXPECT_EQ(f.testResult, "ABC  DEF");
    ASSERT_TRUE(f.coefficient.has_value());
    EXPECT_EQ(f.coefficient->fieldValue, "K1234");
    EXPECT_EQ(f.coefficient->number, "1234");
    // the version field is ten characters as received
    EXPECT_EQ(ParseReply("#R_A1234567890XYZ").version, "1234567890");
}

// Ten hex digits give 1099511627775, a value beyond 32 bits.
TEST(IdentityBlock, CoefficientAbove31BitsKeepsItsValue) {
    const ReplyFields f = ParseReply("#R_CKFFFFFFFFFF");
    ASSERT_TRUE(f.coefficient.has_value());
    EXPECT_EQ(f.coefficient->number, "1099511627775");
}

TEST(IdentityBlock, ShortTestResultTakesWhatIsThere) {
    EXPECT_EQ(ParseReply("#R_jAB").testResult, "AB  AB");
}

// The status masks off the high bit, so 0x81 gives 1. The work field is trimmed before 0x04D2
// becomes 1234, and the battery byte 0x64 reads 100.
TEST(StatusAndCounters, CutAndTrimmed) {
    const ReplyFields f = ParseReply("#R_I000000FF_S81_W  04D2_V64");
    EXPECT_EQ(f.id, "255");
    EXPECT_EQ(f.status, 1);  // the high bit is not part of the status
    EXPECT_EQ(f.work, "1234");
    EXPECT_EQ(f.battery, "100");
    EXPECT_EQ(ParseReply("#R_S83").status, 3);
    EXPECT_EQ(ParseReply("#R_IFFFFFFFF").id, "4294967295");
}

// A chirp digit from 0 to 3 is kept; 7, or no digit at all, becomes rate 4. The memo is everything
// after "_M1", trimmed at both ends.
TEST(ChirpAndMemo, DigitOrRate4AndTheRestOfTheLine) {
    EXPECT_EQ(ParseReply("#R_u0_M1x").chirpRate, 0);
    EXPECT_EQ(ParseReply("#R_u3_M1x").chirpRate, 3);
    EXPECT_EQ(ParseReply("#R_u7_M1x").chirpRate, 4);
    EXPECT_EQ(ParseReply("#R_u").chirpRate, 4);
    EXPECT_EQ(ParseReply("#R_u2_M1  HELLO WORLD  ").memo, "HELLO WORLD");
    EXPECT_EQ(ParseReply("#R_u2_M1").memo, "");
}

TEST(MissingTags, StayEmpty) {
    const ReplyFields f = ParseReply("#R_P_D_U_Q_T");
    EXPECT_FALSE(f.doseAlarms.has_value());
    EXPECT_FALSE(f.serial.has_value());
    EXPECT_FALSE(f.memo.has_value());
    EXPECT_FALSE(f.settingsK.has_value());
    EXPECT_TRUE(f.doseTenths.has_value());  // "_D" is there: its six characters are cut
}

// The reply size in the failure message tells which input threw.
TEST(Garbage, NeverThrows) {
    // every tag with characters far outside hex, long runs and nothing at all
    const std::string junk(300, '\xFF');
    for (const std::string& r :
         {std::string("#"), std::string(""), "#R_R" + junk + "_C" + junk + "_Q" + junk + "_T",
          "#R_L9" + junk, "#R_I" + junk + "_G" + junk + "_W" + junk + "_S" + junk,
          std::string("#R_R_K_k_O_G_F_P_D_U_L_Q_T_I_S_W_V_u_M1_A_j_C")}) {
        EXPECT_NO_THROW(ParseReply(r)) << r.size();
    }
}

}  // namespace
}  // namespace kel2030
