// The write checked against its re-read, as a table: what was sent, what the dosimeter reports
// afterwards, and the fields that did not take or could not be verified.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kel2030/verify.h"

namespace kel2030 {
namespace {

using device::Check;

// A System-mode write outside factory mode, and the re-read of a dosimeter that took it all.
const std::vector<std::string> kSent{"W_IFF",        "W_W0004D2",        "W_M1HELLO",
                                     "W_u2_KC0_k81", "W_L20000C8000064", "W_U000064",
                                     "W_O018B82",    "W_S01_H0_F1"};
// The four replies answer the four reads in order: settings, doses and alarms, ID and status, then
// memo. Each field written in kSent appears here with the same value, so every check comes out
// Taken.
const std::vector<std::string> kReread{"#R_CK00000004D2_KC0_k81_O018B82_G0000000F_F00",
                                       "#R_P000019_D0004D2_U000064_L20000C8000064_Q018B82_T00001C",
                                       "#R_I000000FF_S01_W0004D2_V64", "#R_u2_M1HELLO"};

// Takes the lines by value, so each row gets its own copy with only line i replaced and the shared
// tables stay untouched.
std::vector<std::string> With(std::vector<std::string> lines, size_t i, std::string line) {
    lines[i] = std::move(line);
    return lines;
}

// One table row; name also becomes the generated test name through the naming lambda.
struct Row {
    const char* name;
    std::vector<std::string> sent;
    std::vector<std::string> reread;
    std::vector<device::FieldCheck> notAllTaken;  // the checks other than Taken, in order
    std::string outcome;
    bool good;
};

class CompareTable : public ::testing::TestWithParam<Row> {};

// Only the checks other than Taken are compared, so a row lists just what did not take or stayed
// unverified. The expected lists show the checks follow the order of the sent frames. The full set
// of checks then feeds DescribeWrite, whose text and good flag must both match.
TEST_P(CompareTable, ChecksAndOutcome) {
    const Row& row = GetParam();
    const std::vector<device::FieldCheck> checks = CompareWritten(row.sent, row.reread);
    std::vector<device::FieldCheck> other;
    for (const device::FieldCheck& c : checks) {
        if (c.check != Check::Taken)
            other.push_back(c);
    }
    EXPECT_EQ(other, row.notAllTaken);
    const device::WriteOutcome o = device::DescribeWrite(checks);
    EXPECT_EQ(o.text, row.outcome);
    EXPECT_EQ(o.good, row.good);
}

INSTANTIATE_TEST_SUITE_P(
    Kel2030, CompareTable,
    ::testing::Values(
        Row{"AllTaken", kSent, kReread, {}, "Written and verified", true},
        // R units asked for outside factory mode: the dosimeter keeps Sv
        Row{"UnitsOutsideFactoryMode",
            With(kSent, 3, "W_u2_KC8_k81"),
            kReread,
            {{"Units", Check::NotTaken, "still Sv — the units are written only in factory mode"}},
            "Units: still Sv — the units are written only in factory mode",
            false},
        Row{"UnitsInFactoryMode",
            With(kSent, 3, "W_u2_KC8_k81_ZR"),
            kReread,
            {{"Units", Check::NotTaken, "R written, Sv read back"}},
            "Units: R written, Sv read back",
            false},
        // alarm 2 of 500.0 µSv (tenths 5000) clamped to 400.0 µSv
        Row{"LevelClampedByTheDosimeter",
            With(kSent, 4, "W_L2001388000064"),
            With(kReread, 1, "#R_P000019_D0004D2_U000064_L2000FA0000064_Q018B82_T00001C"),
            {{"Dose alarm 2", Check::NotTaken, "500 µSv written, 400 µSv read back"}},
            "Dose alarm 2: 500 µSv written, 400 µSv read back",
            false},
        Row{"SecondLevelDropped",
            kSent,
            With(kReread, 1, "#R_P000019_D0004D2_U000064_L1000064_Q018B82_T00001C"),
            {{"Dose alarm 2", Check::NotTaken, "20 µSv written, none read back"}},
            "Dose alarm 2: 20 µSv written, none read back",
            false},
        // the full read carries no serial number: sent in factory mode, it stays unverified
        Row{"SerialIsNotReadBack",
            [] {
                // The serial frame is put in front of the other commands. No re-read line carries
                // a serial field, so it is the one Unverified check, and the outcome stays good
                // because nothing was contradicted.
                std::vector<std::string> s = kSent;
                s.insert(s.begin(), "W_R003039");
                return s;
            }(),
            kReread,
            {{"Serial number", Check::Unverified, ""}},
            "Written and verified; not read back, so not verified: Serial number",
            true},
        Row{"ReReadStoppedAfterTheSettings",
            kSent,
            {kReread[0]},
            {{"ID", Check::Unverified, ""},
             {"Work", Check::Unverified, ""},
             {"Memo", Check::Unverified, ""},
             {"Chirp rate", Check::Unverified, ""},
             {"Dose alarm 1", Check::Unverified, ""},
             {"Dose alarm 2", Check::Unverified, ""},
             {"Dose rate alarm", Check::Unverified, ""},
             {"Status", Check::Unverified, ""}},
            "Written and verified; not read back, so not verified: ID, Work, Memo, Chirp rate, "
            "Dose alarm 1, Dose alarm 2, Dose rate alarm, Status",
            true},
        Row{"SettingsBitsAndMemo",
            kSent,
            With(With(kReread, 0, "#R_CK00000004D2_K80_k80_O018B82_G0000000F_F00"), 3,
                 "#R_u2_M1HELL"),
            {{"Memo", Check::NotTaken, "HELLO written, HELL read back"},
             {"Button Functions: Enabled", Check::NotTaken, "on written, off read back"},
             {"Mode", Check::NotTaken, "System written, Stand Alone read back"}},
            "Memo: HELLO written, HELL read back; Button Functions: Enabled: on written, off read "
            "back; Mode: System written, Stand Alone read back",
            false}),
    [](const ::testing::TestParamInfo<Row>& p) { return std::string(p.param.name); });

// With no re-read at all, every field is Unverified. Unlike a partial re-read, this outcome is not
// good and gets its own text.
TEST(CompareWritten, NothingReadBackLeavesEveryFieldUnverified) {
    const std::vector<device::FieldCheck> checks = CompareWritten(kSent, {});
    ASSERT_FALSE(checks.empty());
    for (const device::FieldCheck& c : checks)
        EXPECT_EQ(c.check, Check::Unverified) << c.field;
    EXPECT_EQ(device::DescribeWrite(checks).text,
              "Written, but nothing could be read back to verify it");
    EXPECT_FALSE(device::DescribeWrite(checks).good);
}

// The second argument counts unacknowledged commands; that count leads the text, ahead of the
// field failures, and makes the outcome not good.
TEST(DescribeWrite, UnacknowledgedCommandsComeFirst) {
    const device::WriteOutcome o = device::DescribeWrite(
        {{"Dose rate alarm", Check::NotTaken, "10 µSv/h written, 0 µSv/h read back"}}, 1);
    EXPECT_EQ(
        o.text,
        "1 command was not acknowledged; Dose rate alarm: 10 µSv/h written, 0 µSv/h read back");
    EXPECT_FALSE(o.good);
}

}  // namespace
}  // namespace kel2030
