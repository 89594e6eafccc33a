/*
 * Checks how KEL-20 reply strings are decoded, and the commands and texts derived from them.
 * KindOf sorts a raw reply by its prefix. ParseIdentity, ParseConfig or ParseDose then split its
 * underscore-separated tagged fields. The status, settings and dose fields they return go on to
 * StatusShown, LowBattery, DecodeSettings, DoseMicroSv and DoseText. The version taken from an
 * identity reply feeds VersionLabel and LacksShowOnly, and a label such as the one VersionLabel
 * returns decides what ConfigReadCommand asks for.
 */
#include "kel20/record.h"

#include <string>

#include <gtest/gtest.h>

namespace kel20 {
namespace {

TEST(KindOf, ByTheFirstFourCharacters) {
    // Only the four-character prefix counts: a write echo, an error line and the bare
    // three-character "#R_" all fall to Other, the last because it is too short to name a kind.
    EXPECT_EQ(KindOf("#R_A1V1.060994"), ReplyKind::Identity);
    EXPECT_EQ(KindOf("#R_R001234_K5E3"), ReplyKind::Configuration);
    EXPECT_EQ(KindOf("#R_D0000000"), ReplyKind::Dose);
    EXPECT_EQ(KindOf("#W_P01020102_K5F3"), ReplyKind::Other);
    EXPECT_EQ(KindOf("%DATA ERROR"), ReplyKind::Other);
    EXPECT_EQ(KindOf("#R_"), ReplyKind::Other);
}

TEST(ConfigReadCommand, WithoutChirpRateWhileNoVersionIsShown) {
    // An empty version label leaves out the "_U" tag, so no chirp rate is asked for; a label such
    // as "060994" puts it back between "_D" and "_C".
    EXPECT_EQ(ConfigReadCommand(""), "R_R_K_P_D_C");
    EXPECT_EQ(ConfigReadCommand("060994"), "R_R_K_P_D_U_C");
}

TEST(ParseIdentity, VersionStatusCoefficientAndTest) {
    // Each hex digit after "_F" becomes four bits, most significant first, so "0" gives "0000" and
    // "7" gives "0111". The "_j" digits come back as two three-digit halves separated by two
    // spaces, and the coefficient is kept both as a field value and as a bare number.
    const IdentityFields f = ParseIdentity("#R_A1V1.060994_F07_j101099_CS0000000BB8");
    ASSERT_TRUE(f.version);
    EXPECT_EQ(*f.version, "1V1.060994");
    // VersionLabel keeps the six characters after the dot.
    EXPECT_EQ(VersionLabel(*f.version), "060994");
    EXPECT_EQ(f.status.f1, "0000");
    EXPECT_EQ(f.status.f2, "0111");
    ASSERT_TRUE(f.coefficient);
    EXPECT_EQ(f.coefficient->fieldValue, "S3000");
    EXPECT_EQ(f.coefficient->number, "3000");
    ASSERT_TRUE(f.testResult);
    EXPECT_EQ(*f.testResult, "101  099");
}

TEST(ParseIdentity, MissingTagsStayEmpty) {
    const IdentityFields f = ParseIdentity("#R_A1V1.060994");
    EXPECT_TRUE(f.version);
    EXPECT_EQ(f.status.f1, "");
    EXPECT_EQ(f.status.f2, "");
    EXPECT_FALSE(f.coefficient);
    EXPECT_FALSE(f.testResult);
    // With nothing after "#R_A" the version is present but empty, unlike the optional fields that
    // stay absent.
    EXPECT_EQ(ParseIdentity("#R_A").version, "");
}

struct YearCase {
    const char* version;
    bool lacksShowOnly;
};

TEST(LacksShowOnly, YearsStrictlyBetween90And95) {
    // The last two characters are read as a year: 91 to 94 give true, the bounds 90 and 95 give
    // false, a label without the "1V1." prefix behaves the same, and an empty version gives false.
    for (const YearCase& c : {YearCase{"1V1.060994", true},
                              {"1V1.060993", true},
                              {"1V1.060991", true},
                              {"1V1.060990", false},
                              {"1V1.060995", false},
                              {"1V1.070596", false},
                              {"", false},
                              {"060994", true}}) {
        EXPECT_EQ(LacksShowOnly(c.version), c.lacksShowOnly) << c.version;
    }
}

struct StatusCase {
    const char* field;
    std::array<bool, 5> shown;  // lblEr1..lblEr4, lblLOBAT
    bool lowBattery;
};

// The first status digit drives lblEr4 from bit 0 and lblLOBAT, together with LowBattery, from bit
// 3; the second drives lblEr1 to lblEr3 from bits 0 to 2. So "F8" lights lblEr4 and lblLOBAT,
// while its "8" sets only the unused bit 3.
TEST(StatusShown, StatusDigits) {
    for (const StatusCase& c : {
             StatusCase{"80", {false, false, false, false, true}, true},
             {"07", {true, true, true, false, false}, false},
             {"10", {false, false, false, true, false}, false},
             {"01", {true, false, false, false, false}, false},
             {"00", {false, false, false, false, false}, false},
             // F2 bit 3 and F1 bits 1, 2 are not used
             {"68", {false, false, false, false, false}, false},
             {"F8", {false, false, false, true, true}, true},
             // a character that is not an upper-case hex digit sets nothing
             {"8z", {false, false, false, false, true}, true},
             {"a1", {true, false, false, false, false}, false},
         }) {
        // The status comes from a full identity reply, so each case also checks that ParseIdentity
        // splits "_F" into its two digits.
        const std::string reply = "#R_A1V1.060994_F" + std::string(c.field) + "_j101099_CS0";
        const StatusDigits s = ParseIdentity(reply).status;
        EXPECT_EQ(StatusShown(s), c.shown) << c.field;
        EXPECT_EQ(LowBattery(s), c.lowBattery) << c.field;
    }
    // Without an "_F" tag both digits are empty and no label is shown.
    EXPECT_EQ(StatusShown(ParseIdentity("#R_A1V1.060994").status),
              (std::array<bool, 5>{false, false, false, false, false}));
}

TEST(DecodeSettings, ThreeDigitsK1FirstMostSignificantBitFirst) {
    const auto s = DecodeSettings("5E3");
    ASSERT_TRUE(s);
    // 0101 1110 0011
    EXPECT_FALSE((*s)[Setting::DoseAlarm]);
    EXPECT_TRUE((*s)[Setting::BatteryTest]);
    EXPECT_FALSE((*s)[Setting::DoseClear]);
    EXPECT_TRUE((*s)[Setting::Switch]);
    EXPECT_TRUE((*s)[Setting::Display]);
    EXPECT_TRUE((*s)[Setting::Chirp]);
    EXPECT_TRUE((*s)[Setting::Button]);
    EXPECT_FALSE((*s)[Setting::Reserved]);
    EXPECT_FALSE((*s)[Setting::ShowOnly]);
    EXPECT_FALSE((*s)[Setting::Chirper]);
    EXPECT_TRUE((*s)[Setting::DoseRateDisplay]);
    EXPECT_TRUE((*s)[Setting::SvUnits]);
}

TEST(DecodeSettings, NoneUnlessThreeUpperCaseHexDigits) {
    // Only exactly three characters from 0-9 and A-F are accepted; a short, padded or lower-case
    // field gives no settings at all.
    for (const char* k : {"", "5E", "x5E", "5e3", "5E ", " 5E"})
        EXPECT_FALSE(DecodeSettings(k)) << k;
    EXPECT_TRUE(DecodeSettings("000"));
    EXPECT_TRUE(DecodeSettings("FFF"));
}

// Only the lowest bit of the third character matters, so "00B" counts, while an even, lower-case
// or missing third digit does not.
TEST(SvUnitsDigit, OddThirdDigit) {
    for (const char* k : {"5E1", "5E3", "001", "00F", "00B"})
        EXPECT_TRUE(SvUnitsDigit(k)) << k;
    for (const char* k : {"5E2", "000", "00A", "5E", "", "00f"})
        EXPECT_FALSE(SvUnitsDigit(k)) << k;
}

TEST(ParseConfig, EveryField) {
    // The eight "_P" digits split into the dose-rate code (first four) and the dose code (last
    // four); "_R001234" yields "1234", "_D" gives the dose as a number and "_U" gives the chirp
    // option.
    const ConfigFields f = ParseConfig("#R_R001234_F80_K5E3_P00130253_D0001234_U2_CS0000000BB8");
    EXPECT_TRUE(LowBattery(f.status));
    EXPECT_EQ(f.serial, "1234");
    EXPECT_EQ(f.settings, "5E3");
    EXPECT_EQ(f.doseRateCode, "0013");
    EXPECT_EQ(f.doseCode, "0253");
    EXPECT_EQ(f.chirp, 2);
    EXPECT_EQ(f.dose, 1234);
    ASSERT_TRUE(f.coefficient);
    EXPECT_EQ(f.coefficient->fieldValue, "S3000");
}

TEST(ParseConfig, MissingTags) {
    // no "_P": the alarm options keep what they show; no "_U": the read fails later
    const ConfigFields f = ParseConfig("#R_R001234_K5E3_D0001234_CS0000000BB8");
    EXPECT_FALSE(f.doseRateCode);
    EXPECT_FALSE(f.doseCode);
    EXPECT_FALSE(f.chirp);
    EXPECT_EQ(f.status.f1, "");
    EXPECT_TRUE(f.serial);
    EXPECT_TRUE(f.dose);
}

TEST(ParseConfig, ChirpDigitOtherThanZeroToFourLeavesTheFirstOption) {
    // A "_U" digit outside 0 to 4, or no digit at all, yields option 0 rather than an absent
    // value, unlike a missing "_U" tag.
    EXPECT_EQ(ParseConfig("#R_R001234_U4").chirp, 4);
    EXPECT_EQ(ParseConfig("#R_R001234_U5").chirp, 0);
    EXPECT_EQ(ParseConfig("#R_R001234_UX").chirp, 0);
    EXPECT_EQ(ParseConfig("#R_R001234_U").chirp, 0);
}

struct DoseCase {
    const char* field;
    int64_t microSv;
    const char* sv;
    const char* r;
};

TEST(Dose, FieldToText) {
    for (const DoseCase& c : {
             DoseCase{"0001234", 1234, "1234", "123.4"},
             {"0001230", 1230, "1230", "123"},
             {"0000000", 0, "0", "0"},
             // "A": the characters before it, "0", then all after the first "9"
             {"00A9123", 123, "123", "12.3"},
             // no "9": the whole field follows, and the number ends at the "A"
             {"12A3456", 12012, "12012", "1201.2"},
             {"9A12345", 90, "90", "9"},
         }) {
        // In R the micro-sievert value is divided by ten with one decimal, and a zero decimal is
        // dropped: 1234 gives "123.4", 1230 gives "123".
        EXPECT_EQ(DoseMicroSv(c.field), c.microSv) << c.field;
        EXPECT_EQ(DoseText(c.microSv, false), c.sv) << c.field;
        EXPECT_EQ(DoseText(c.microSv, true), c.r) << c.field;
    }
}

TEST(ParseDose, DoseReply) {
    EXPECT_EQ(ParseDose("#R_D0000050"), 50);
    // The "D" field is found both in a dose reply and inside a configuration reply; an identity
    // reply has none.
    EXPECT_EQ(ParseDose("#R_R001234_D0000050"), 50);
    EXPECT_FALSE(ParseDose("#R_A1V1.060994"));
}

}  // namespace
}  // namespace kel20
