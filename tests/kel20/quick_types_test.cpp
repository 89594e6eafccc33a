/*
 * Checks the quick-type record module against the 36-byte record layout. QuickType is built field
 * by field; bytes() gives its image and FromBytes reads one back. RecordOf takes record n out of a
 * file image, and WithRecord puts one in while keeping the other bytes. LoadQuickTypes and
 * SaveQuickType read and write TKV3_80.STG in a folder; SaveQuickType returns an empty string on
 * success and a message otherwise. PlainRecord and ReadPlain decode bytes from fixed offsets only,
 * so the checks never reuse the module's own decoding.
 */
#include "kel20/quick_types.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/shell/temp_dir.h"

namespace {

using kel20::QuickField;
using kel20::QuickType;
using shell::testing::TempDir;

// A reader written from the record layout alone, to check the module against: offsets, sizes and
// byte order come from the file description, not from the code under test.
struct PlainRecord {
    char display = 0;
    char units = 0;
    int chirper = 0;
    int chirpRate = 0;
    // The eight flags take two bytes each, at offsets 6 to 21.
    int checks[8] = {};  // button, dose clear, battery test, switch, chirp, display, two alarms
    int doseOption = 0;
    std::string doseLevel;
    int doseUnit = 0;
    int doseRateOption = 0;
    std::string doseRateLevel;
    int doseRateUnit = 0;
};

int Int16At(const std::string& file, size_t at) {
    const unsigned lo = static_cast<unsigned char>(file.at(at));
    const unsigned hi = static_cast<unsigned char>(file.at(at + 1));
    // For example, bytes 10 01 give 0x10 + 256 × 1 = 0x0110, and FF FF give 65535, which the next
    // line turns into -1.
    const unsigned u = lo + 256 * hi;
    return u >= 32768 ? static_cast<int>(u) - 65536 : static_cast<int>(u);
}

PlainRecord ReadPlain(const std::string& file, int n) {
    // Records are numbered from 1, so record 3 starts at 72. Because std::string::at throws
    // std::out_of_range, a file too short for record n fails the test instead of reading past the
    // end.
    const size_t b = 36 * static_cast<size_t>(n - 1);
    PlainRecord r;
    r.display = file.at(b + 0);
    r.units = file.at(b + 1);
    r.chirper = Int16At(file, b + 2);
    r.chirpRate = Int16At(file, b + 4);
    for (size_t i = 0; i < 8; ++i)
        r.checks[i] = Int16At(file, b + 6 + 2 * i);
    r.doseOption = Int16At(file, b + 22);
    // Level texts are three raw bytes each, at 24 to 26 and 31 to 33, with units at 27 and 34; the
    // last byte of the record is offset 35.
    r.doseLevel = file.substr(b + 24, 3);
    r.doseUnit = Int16At(file, b + 27);
    r.doseRateOption = Int16At(file, b + 29);
    r.doseRateLevel = file.substr(b + 31, 3);
    r.doseRateUnit = Int16At(file, b + 34);
    return r;
}

// Sv units, dose display, chirper on at rate 2, all button functions but the last, custom dose
// alarm "15" µSv, dose-rate alarm 10 mSv/h (Option13).
QuickType SampleType() {
    // In the sample, the dose-rate level is cleared to NULs rather than set to blanks, and "15" is
    // padded to three characters when stored.
    QuickType t;
    t.setLetter(QuickField::DisplayLetter, 'D');
    t.setLetter(QuickField::UnitLetter, 'S');
    t.setNumber(QuickField::Chirper, 1);
    t.setNumber(QuickField::ChirpRate, 2);
    t.setNumber(QuickField::Button, 1);
    t.setNumber(QuickField::DoseClear, 1);
    t.setNumber(QuickField::BatteryTest, 1);
    t.setNumber(QuickField::Switch, 1);
    t.setNumber(QuickField::Chirp, 1);
    t.setNumber(QuickField::Display, 1);
    t.setNumber(QuickField::DoseAlarm, 1);
    t.setNumber(QuickField::DoseRateAlarm, 0);
    t.setNumber(QuickField::DoseOption, 8);
    t.setText(QuickField::DoseLevel, "15");
    t.setNumber(QuickField::DoseUnit, 0);
    t.setNumber(QuickField::DoseRateOption, 13);
    t.clearText(QuickField::DoseRateLevel);
    t.setNumber(QuickField::DoseRateUnit, 0);
    return t;
}

// The explicit length of 36 is needed because the literal holds NUL bytes, which would otherwise
// end the string early.
const std::string kSampleBytes(
    "DS\1\0\2\0"
    "\1\0\1\0\1\0\1\0\1\0\1\0\1\0\0\0"
    "\x08\0"
    "15 "
    "\0\0"
    "\x0D\0"
    "\0\0\0"
    "\0\0",
    36);

TEST(QuickTypes, RecordBytesFollowTheLayoutExactly) {
    const QuickType t = SampleType();
    // The image must match byte for byte, and reading it back must compare equal to the built
    // QuickType.
    EXPECT_EQ(std::string(t.bytes().begin(), t.bytes().end()), kSampleBytes);
    // and the module reads that image back into the same values
    EXPECT_EQ(QuickType::FromBytes(kSampleBytes), t);
    EXPECT_EQ(QuickType::FromBytes(kSampleBytes).text(QuickField::DoseLevel), "15 ");
}

TEST(QuickTypes, NumbersAreSixteenBitLittleEndianAndSigned) {
    QuickType t;
    t.setNumber(QuickField::DoseUnit, -1);  // nothing selected in listDA
    t.setNumber(QuickField::DoseRateOption, 0x0110);
    // -1 is stored as FF FF, and 0x0110 is stored low byte first, as 10 01.
    EXPECT_EQ(t.bytes()[27], '\xFF');
    EXPECT_EQ(t.bytes()[28], '\xFF');
    EXPECT_EQ(t.bytes()[29], '\x10');
    EXPECT_EQ(t.bytes()[30], '\x01');
    EXPECT_EQ(t.number(QuickField::DoseUnit), -1);
    EXPECT_EQ(t.number(QuickField::DoseRateOption), 0x0110);
}

TEST(QuickTypes, TextsArePaddedWithBlanksCutToThreeAndNulWhenUnused) {
    struct Case {
        const char* typed;
        std::string stored;
        const char* readBack;
    };
    // Short texts are padded with blanks, an empty text becomes three blanks (unlike a cleared
    // one), and anything longer is cut to three characters.
    const Case cases[] = {
        {"15", std::string("15 ", 3), "15 "},   {"", std::string("   ", 3), "   "},
        {"5", std::string("5  ", 3), "5  "},    {"123", std::string("123", 3), "123"},
        {"1234", std::string("123", 3), "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QuickType t;
        t.setText(QuickField::DoseRateLevel, c.typed);
        EXPECT_EQ(std::string(t.bytes().data() + 31, 3), c.stored);
        EXPECT_EQ(t.text(QuickField::DoseRateLevel), c.readBack);
    }
    QuickType t;
    t.setText(QuickField::DoseLevel, "99");
    // Clearing stores three NULs and reads back as "", so a cleared level can be told from one
    // typed empty.
    t.clearText(QuickField::DoseLevel);
    EXPECT_EQ(std::string(t.bytes().data() + 24, 3), std::string(3, '\0'));
    EXPECT_EQ(t.text(QuickField::DoseLevel), "");
}

TEST(QuickTypes, NoAlarmLeavesOffsets24To28Zero) {
    QuickType t = SampleType();
    // "No Alarm" is option 1 with the text cleared and unit 0, so offsets 24 to 28 are all zero.
    t.setNumber(QuickField::DoseOption, 1);  // "No Alarm"
    t.clearText(QuickField::DoseLevel);
    t.setNumber(QuickField::DoseUnit, 0);
    for (size_t i = 24; i <= 28; ++i)
        EXPECT_EQ(t.bytes()[i], '\0') << "offset " << i;
}

TEST(QuickTypes, RecordsBeyondTheEndOfTheFileReadAsEmpty) {
    // 40 bytes: all of record 1 plus the first four bytes of record 2, namely R, R and a chirper
    // value of 1 as bytes 01 00.
    const std::string file = kSampleBytes + std::string("R", 1) + std::string("R\1\0", 3);  // 40
    EXPECT_EQ(kel20::RecordOf(file, 1), SampleType());
    const QuickType partial = kel20::RecordOf(file, 2);
    EXPECT_EQ(partial.letter(QuickField::DisplayLetter), 'R');
    EXPECT_EQ(partial.letter(QuickField::UnitLetter), 'R');
    EXPECT_EQ(partial.number(QuickField::Chirper), 1);
    // Fields wholly past the end of the file read as zero. Record 2 is cut short, records 3 and 4
    // are missing altogether, and an empty file gives default records.
    EXPECT_EQ(partial.number(QuickField::ChirpRate), 0);  // past the end: zero
    EXPECT_EQ(kel20::RecordOf(file, 3), QuickType());
    EXPECT_EQ(kel20::RecordOf(file, 4), QuickType());
    EXPECT_EQ(kel20::RecordOf("", 1), QuickType());
}

TEST(QuickTypes, WithRecordExtendsAndKeepsTheOtherBytes) {
    // Writing record 3 into an empty image pads it with 72 zero bytes first.
    const std::string third = kel20::WithRecord("", 3, SampleType());
    ASSERT_EQ(third.size(), 108u);
    EXPECT_EQ(third.substr(0, 72), std::string(72, '\0'));
    EXPECT_EQ(third.substr(72), kSampleBytes);

    // A 150-byte image changes only bytes 36 to 71. Both the first record and the bytes past
    // record 2, including those beyond 144, stay as they were.
    std::string longer(150, 'x');  // a longer file keeps what lies beyond the four records
    const std::string replaced = kel20::WithRecord(longer, 2, QuickType());
    EXPECT_EQ(replaced.size(), 150u);
    EXPECT_EQ(replaced.substr(0, 36), std::string(36, 'x'));
    EXPECT_EQ(replaced.substr(36, 36), std::string(36, '\0'));
    EXPECT_EQ(replaced.substr(72), std::string(78, 'x'));
}

TEST(QuickTypesFile, FirstReadCreatesAnEmptyFileAndGivesEmptyRecords) {
    TempDir dir;
    // The first load creates a zero-length file, and every type it returns is the default one.
    const kel20::QuickTypesLoad load = kel20::LoadQuickTypes(dir.path());
    EXPECT_TRUE(load.ok()) << load.error;
    ASSERT_TRUE(dir.exists("TKV3_80.STG"));
    EXPECT_EQ(std::filesystem::file_size(dir.file("TKV3_80.STG")), 0u);
    for (const QuickType& t : load.types)
        EXPECT_EQ(t, QuickType());
}

TEST(QuickTypesFile, SavingTypeOneIntoAnEmptyFileGives36Bytes) {
    TempDir dir;
    kel20::LoadQuickTypes(dir.path());
    ASSERT_EQ(kel20::SaveQuickType(1, SampleType(), dir.path()), "");
    EXPECT_EQ(dir.read("TKV3_80.STG"), kSampleBytes);
    // The folder holds exactly one entry after saving.
    EXPECT_EQ(dir.entries(), 1);  // no temporary file left behind
}

TEST(QuickTypesFile, SavingTypeThreeIntoAnEmptyFileGives108BytesWithEmptyRecordsBefore) {
    TempDir dir;
    dir.write("TKV3_80.STG", "");
    ASSERT_EQ(kel20::SaveQuickType(3, SampleType(), dir.path()), "");
    const std::string file = dir.read("TKV3_80.STG");
    ASSERT_EQ(file.size(), 108u);
    // Records 1 and 2, filled in only to reach record 3, are all zero, level texts included, and
    // reload as default types.
    for (int n : {1, 2}) {
        const PlainRecord r = ReadPlain(file, n);
        EXPECT_EQ(r.display, '\0');
        EXPECT_EQ(r.units, '\0');
        EXPECT_EQ(r.doseOption, 0);
        EXPECT_EQ(r.doseLevel, std::string(3, '\0'));
    }
    const kel20::QuickTypesLoad load = kel20::LoadQuickTypes(dir.path());
    EXPECT_EQ(load.types[0], QuickType());
    EXPECT_EQ(load.types[1], QuickType());
    EXPECT_EQ(load.types[2], SampleType());
    EXPECT_EQ(load.types[3], QuickType());
}

TEST(QuickTypesFile, WrittenRecordsReadBackByTheLayoutAlone) {
    TempDir dir;
    // Record 2 tests the opposite choices to the sample: R letters, only the last flag set, a
    // standard dose option and a custom dose-rate level.
    QuickType second;  // R units, dose-rate display, custom dose rate "7" in R/h (entry 1)
    second.setLetter(QuickField::DisplayLetter, 'R');
    second.setLetter(QuickField::UnitLetter, 'R');
    second.setNumber(QuickField::ChirpRate, 4);
    second.setNumber(QuickField::DoseRateAlarm, 1);
    second.setNumber(QuickField::DoseOption, 3);
    second.clearText(QuickField::DoseLevel);
    second.setNumber(QuickField::DoseRateOption, 16);
    second.setText(QuickField::DoseRateLevel, "7");
    second.setNumber(QuickField::DoseRateUnit, 1);
    ASSERT_EQ(kel20::SaveQuickType(1, SampleType(), dir.path()), "");
    ASSERT_EQ(kel20::SaveQuickType(2, second, dir.path()), "");
    const std::string file = dir.read("TKV3_80.STG");
    // Two saves give two records, 72 bytes.
    ASSERT_EQ(file.size(), 72u);

    const PlainRecord a = ReadPlain(file, 1);
    EXPECT_EQ(a.display, 'D');
    EXPECT_EQ(a.units, 'S');
    EXPECT_EQ(a.chirper, 1);
    EXPECT_EQ(a.chirpRate, 2);
    const int checksA[8] = {1, 1, 1, 1, 1, 1, 1, 0};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(a.checks[i], checksA[i]) << i;
    EXPECT_EQ(a.doseOption, 8);
    EXPECT_EQ(a.doseLevel, "15 ");
    EXPECT_EQ(a.doseUnit, 0);
    EXPECT_EQ(a.doseRateOption, 13);
    EXPECT_EQ(a.doseRateLevel, std::string(3, '\0'));

    const PlainRecord b = ReadPlain(file, 2);
    EXPECT_EQ(b.display, 'R');
    EXPECT_EQ(b.units, 'R');
    EXPECT_EQ(b.chirper, 0);
    EXPECT_EQ(b.chirpRate, 4);
    const int checksB[8] = {0, 0, 0, 0, 0, 0, 0, 1};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(b.checks[i], checksB[i]) << i;
    EXPECT_EQ(b.doseOption, 3);
    EXPECT_EQ(b.doseLevel, std::string(3, '\0'));
    EXPECT_EQ(b.doseRateOption, 16);
    EXPECT_EQ(b.doseRateLevel, "7  ");
    EXPECT_EQ(b.doseRateUnit, 1);

    // Overwriting record 1 leaves record 2 as it was.
    ASSERT_EQ(kel20::SaveQuickType(1, QuickType(), dir.path()), "");
    const std::string after = dir.read("TKV3_80.STG");
    EXPECT_EQ(after.substr(0, 36), std::string(36, '\0'));
    EXPECT_EQ(after.substr(36), file.substr(36));
}

TEST(QuickTypesFile, AFileThatCannotBeReadIsReportedAndNeverOverwritten) {
    TempDir dir;
    // A folder where the file should be makes the load fail and return default types. The save
    // then returns a message, leaves the folder in place and adds no other entry.
    std::filesystem::create_directory(dir.file("TKV3_80.STG"));  // reading a folder fails
    const kel20::QuickTypesLoad load = kel20::LoadQuickTypes(dir.path());
    EXPECT_FALSE(load.ok());
    for (const QuickType& t : load.types)
        EXPECT_EQ(t, QuickType());
    EXPECT_NE(kel20::SaveQuickType(1, SampleType(), dir.path()), "");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("TKV3_80.STG")));
    EXPECT_EQ(dir.entries(), 1);
}

TEST(QuickTypesFile, AFileThatCannotBeCreatedIsReported) {
    TempDir dir;
    // A folder that does not exist makes both the load and the save report an error.
    const kel20::QuickTypesLoad load = kel20::LoadQuickTypes(dir.file("no-such-folder"));
    EXPECT_FALSE(load.ok());
    EXPECT_NE(kel20::SaveQuickType(1, SampleType(), dir.file("no-such-folder")), "");
}

}  // namespace
