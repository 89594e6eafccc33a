// The KEL-20 write checked against its re-read, as a table.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kel20/verify.h"

namespace kel20 {
namespace {

using device::Check;

// These are the two frames a settings write sends, and kReread is a re-read that agrees with them
// field by field.
const std::vector<std::string> kFrames{"W_P01020103_K835", "W_U1"};
const std::string kReread = "#R_R001234_F00_K835_P01020103_D0000123_U1_CS0000000BB8";

// notAllTaken lists, in order, only the checks that are not Taken; an empty list means every field
// was confirmed.
struct Row {
    const char* name;
    std::vector<std::string> frames;
    std::string reread;
    std::vector<device::FieldCheck> notAllTaken;
    std::string outcome;
    bool good;
};

class CompareTable : public ::testing::TestWithParam<Row> {};

TEST_P(CompareTable, ChecksAndOutcome) {
    const Row& row = GetParam();
    const std::vector<device::FieldCheck> checks = CompareWritten(row.frames, row.reread);
    std::vector<device::FieldCheck> other;
    // Taken checks are dropped, so each row spells out only the fields that differ or could not be
    // checked.
    for (const device::FieldCheck& c : checks) {
        if (c.check != Check::Taken)
            other.push_back(c);
    }
    EXPECT_EQ(other, row.notAllTaken);
    // The text joins the NotTaken checks with "; ". An Unverified check is listed only after "not
    // read back" and still leaves the write good.
    const device::WriteOutcome o = device::DescribeWrite(checks);
    EXPECT_EQ(o.text, row.outcome);
    EXPECT_EQ(o.good, row.good);
}

// Each row's name becomes the test's name. In UnitsKept the settings digits 834 and 835 differ
// only in the lowest bit of the third digit, the Sv flag, so R was written and Sv came back. In
// LevelClampedByTheDosimeter, code 2502 was written and 2002 was read back.
INSTANTIATE_TEST_SUITE_P(
    Kel20, CompareTable,
    ::testing::Values(
        Row{"AllTaken", kFrames, kReread, {}, "Written and verified", true},
        // the same level under another code is taken
        Row{"SameLevelOtherCode",
            kFrames,
            "#R_R001234_F00_K835_P01020014_D0000123_U1_CS0000000BB8",
            {},
            "Written and verified",
            true},
        Row{"LevelClampedByTheDosimeter",
            {"W_P01022502_K835", "W_U1"},
            "#R_R001234_F00_K835_P01022002_D0000123_U1_CS0000000BB8",
            {{"Dose alarm", Check::NotTaken, "2500 µSv written, 2000 µSv read back"}},
            "Dose alarm: 2500 µSv written, 2000 µSv read back",
            false},
        Row{"UnitsKept",
            {"W_P01020103_K834", "W_U1"},
            kReread,
            {{"Units", Check::NotTaken, "R written, Sv read back"}},
            "Units: R written, Sv read back",
            false},
        Row{"AlarmSwitchedOff",
            kFrames,
            "#R_R001234_F00_K835_P01000103_D0000123_U1_CS0000000BB8",
            {{"Dose rate alarm", Check::NotTaken, "100 µSv/h written, no alarm read back"}},
            "Dose rate alarm: 100 µSv/h written, no alarm read back",
            false},
        Row{"FactorySerialAndChirp",
            {"W_P01020103_K835", "W_U3_R004321"},
            kReread,
            {{"Chirp rate", Check::NotTaken, "Chirp / 10 µSv written, Chirp / 0.1 µSv read back"},
             {"Serial number", Check::NotTaken, "4321 written, 1234 read back"}},
            "Chirp rate: Chirp / 10 µSv written, Chirp / 0.1 µSv read back; Serial number: 4321 "
            "written, 1234 read back",
            false},
        // a dosimeter whose reply carries no chirp rate
        Row{"ChirpNotCarried",
            kFrames,
            "#R_R001234_F00_K835_P01020103_D0000123_CS0000000BB8",
            {{"Chirp rate", Check::Unverified, ""}},
            "Written and verified; not read back, so not verified: Chirp rate",
            true}),
    [](const ::testing::TestParamInfo<Row>& p) { return std::string(p.param.name); });

TEST(CompareWritten, AFailedReReadVerifiesNothing) {
    // An empty re-read yields its own text and a failed outcome instead of a list of mismatches.
    const device::WriteOutcome o = device::DescribeWrite(CompareWritten(kFrames, ""));
    EXPECT_EQ(o.text, "Written, but nothing could be read back to verify it");
    EXPECT_FALSE(o.good);
}

}  // namespace
}  // namespace kel20
