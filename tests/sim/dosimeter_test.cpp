/*
 * Checks the simulated dosimeter through its command replies, using the SimTest fixture's reader,
 * command and Field helpers. Table-driven reads match every cut field of each family's read
 * commands against a pattern. Write cases read the value back after writing it. Malformed commands
 * must be answered with '%' and leave the dosimeter equal to a copy taken beforehand. Single tests
 * cover the mode bit, the order of alarm levels, memo padding, a KEL-20 that acknowledges writes
 * but keeps its EEPROM, and how calibration moves the coefficient and clears a flag bit.
 */
#include "sim/dosimeter.h"

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/sim/sim_fixture.h"

namespace sim::testing {
namespace {

// A tag the program cuts, and what must stand right after it.
struct Cut {
    const char* tag;
    const char* pattern;  // matched at the start of the field
};

struct ReadCase {
    Family family;
    const char* command;
    // Each tag is located with find, so its first occurrence in the reply counts. A cut may name a
    // tag the command string does not list, as the _F and _U cuts of the KEL-20 cases do.
    std::vector<Cut> cuts;
};

constexpr const char* kHex2 = "[0-9A-F]{2}";
constexpr const char* kHex6 = "[0-9A-F]{6}";
constexpr const char* kHex8 = "[0-9A-F]{8}";
// The letter S or R, as written by W_CS or W_CR, then ten hex digits; Coefficient below parses
// those digits.
constexpr const char* kCal = "[SR][0-9A-F]{10}";
// count digit, then six hex digits per level; the next tag must follow
constexpr const char* kLevels = "(0|1[0-9A-F]{6}|2[0-9A-F]{12})_";

// A pattern that ends in the next tag or an underscore fixes the field's length, because that
// separator must come right after it. A pattern without one checks only the start, so a longer
// field would still pass.
const std::vector<ReadCase> kReads = {
    {Family::Kel2030,
     "R_R_A_F_j_C",
     {{"_R", kHex6}, {"_A", ".{10}_F"}, {"_F", kHex2}, {"_j", ".{6}_C"}, {"_C", kCal}}},
    {Family::Kel2030,
     "R_C_K_k_O_G_F",
     {{"_C", kCal}, {"_K", kHex2}, {"_k", kHex2}, {"_O", kHex6}, {"_G", kHex8}, {"_F", kHex2}}},
    {Family::Kel2030,
     "R_P_D_U_L_Q_T",
     {{"_P", kHex6}, {"_D", kHex6}, {"_U", kHex6}, {"_L", kLevels}, {"_Q", "[0-9A-F]+_T"}}},
    {Family::Kel2030,
     "R_I_S_W_V",
     {{"_I", "[0-9A-F ]{8}"}, {"_S", kHex2}, {"_W", "[0-9A-F ]{6}"}, {"_V", kHex2}}},
    {Family::Kel2030, "R_u_M1", {{"_u", "[0-4]"}, {"_M1", ".{0,16}$"}}},
    {Family::Kel2030, "R_D_P_Q_G", {{"_D", kHex6}, {"_P", kHex6}, {"_Q", kHex6}, {"_G", kHex8}}},
    {Family::Kel2232, "R_C_K_k_O_G_F", {{"_k", "[0-9A-F][13579BDF]"}, {"_O", kHex6}}},
    {Family::Kel2232, "R_P_D_U_L_Q_T", {{"_L", "2[0-9A-F]{12}_"}, {"_Q", "[0-9A-F]+_T"}}},
    // KEL-20: the head's own tag is the first field
    {Family::Kel20,
     "R_A_F_j_C",
     {{"_A", ".{10}_F"}, {"_F", kHex2}, {"_j", ".{6}_C"}, {"_C", kCal}}},
    {Family::Kel20,
     "R_R_K_P_D_U_C",
     {{"_R", "[0-9]{6}_"},
      {"_F", kHex2},
      {"_K", "[0-9A-F]{3}_"},
      {"_P", "[0-9]{8}_"},
      {"_D", "[0-9]{7}_"},
      {"_U", "[0-4]_"},
      {"_C", kCal}}},
    // the short form still carries the chirp rate
    {Family::Kel20,
     "R_R_K_P_D_C",
     {{"_R", "[0-9]{6}_"}, {"_K", "[0-9A-F]{3}_"}, {"_U", "[0-4]_"}, {"_C", kCal}}},
    {Family::Kel20, "R_D", {{"_D", "[0-9]{7}$"}}},
};

class ReadLayout : public SimTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadLayout, ReplyPassesTheCheckAndCarriesEveryCutField) {
    const ReadCase& c = GetParam();
    reader->insert(c.family);
    const std::string reply = command(c.command);
    ASSERT_GE(reply.size(), 4u);
    // The reply opens with '#' and the command's first three characters; for example,
    // "R_R_A_F_j_C" must give "#R_R".
    EXPECT_EQ(reply.substr(0, 4), "#" + std::string(c.command).substr(0, 3));
    for (const Cut& cut : c.cuts) {
        const std::size_t p = reply.find(cut.tag);
        ASSERT_NE(p, std::string::npos) << cut.tag << " missing in " << reply;
        // The field runs to the end of the reply. A "$" in the pattern therefore demands that this
        // tag is the reply's last field, as for _M1 and the KEL-20's _D.
        const std::string field = reply.substr(p + std::strlen(cut.tag));
        // The parentheses keep "^" over the whole pattern. Without them, the alternatives in
        // kLevels would be anchored only in their first branch.
        EXPECT_TRUE(std::regex_search(field, std::regex(std::string("^(") + cut.pattern + ")")))
            << cut.tag << " field \"" << field << "\" in " << reply;
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, ReadLayout, ::testing::ValuesIn(kReads));

struct Identification {
    Family family;
    bool mark52;     // positions 7-8
    bool wrongType;  // positions 7-10 "3.51"
};

class IdentificationReply : public SimTest, public ::testing::WithParamInterface<Identification> {};

TEST_P(IdentificationReply, CarriesTheFamilyMarkAtPositionsSevenToTen) {
    const Identification& c = GetParam();
    reader->insert(c.family);
    const std::string reply = command("R_A");
    ASSERT_GE(reply.size(), 10u) << reply;
    EXPECT_EQ(reply.substr(0, 4), "#R_A");
    // Offset 6 is the seventh character, so these compare characters 7-8 and 7-10 of the reply.
    EXPECT_EQ(reply.substr(6, 2) == "52", c.mark52) << reply;
    EXPECT_EQ(reply.substr(6, 4) == "3.51", c.wrongType) << reply;
}

INSTANTIATE_TEST_SUITE_P(Families, IdentificationReply,
                         ::testing::Values(Identification{Family::Kel2030, true, false},
                                           Identification{Family::Kel2232, true, false},
                                           Identification{Family::Kel20, false, false},
                                           Identification{Family::WrongType, false, true}));

TEST_F(SimTest, ModeBitTellsStandAloneFromSystem) {
    reader->insert(Family::Kel2030);
    // The same read gives _k 80 on the Kel2030 and 01 on the Kel2232. The Kel2232 read pattern
    // above also requires an odd last digit.
    EXPECT_EQ(Field(command("R_C_K_k_O_G_F"), "_k", 2), "80");
    reader->insert(Family::Kel2232);
    EXPECT_EQ(Field(command("R_C_K_k_O_G_F"), "_k", 2), "01");
}

TEST_F(SimTest, AlarmLevelsComeHighestFirst) {
    reader->insert(Family::Kel2232);
    reader->update([](Dosimeter& d) { d.doseAlarms = {0x64, 0xC8}; });
    // Alarms stored lowest first (0x64, 0xC8) read back as count 2, then 0000C8, then 000064:
    // thirteen characters in all.
    EXPECT_EQ(Field(command("R_P_D_U_L_Q_T"), "_L", 13), "20000C8000064");
}

TEST_F(SimTest, MemoRunsToTheEndPaddedToSixteen) {
    reader->insert(Family::Kel2030);
    const std::string reply = command("R_u_M1");
    // The inserted Kel2030 carries the memo DEMO, which reads back padded with spaces to sixteen
    // characters and ends the reply.
    EXPECT_EQ(Field(reply, "_M1"), "DEMO            ");
}

struct Expect {
    const char* tag;
    const char* value;  // the field starts with exactly this
};

struct WriteCase {
    Family family;
    const char* write;
    const char* read;
    std::vector<Expect> expect;
};

// Short hex values read back right-aligned with zero padding: W_IFF gives 000000FF, W_I0 gives
// 00000000. One write may carry several underscore-separated groups, each a tag letter or letters
// followed by its value.
const std::vector<WriteCase> kWrites = {
    {Family::Kel2030, "W_R0A1B2C", "R_R_A_F_j_C", {{"_R", "0A1B2C"}}},
    {Family::Kel2030, "W_I0", "R_I_S_W_V", {{"_I", "00000000"}}},
    {Family::Kel2030, "W_IFF", "R_I_S_W_V", {{"_I", "000000FF"}}},
    {Family::Kel2030, "W_IFFFFFFFF", "R_I_S_W_V", {{"_I", "FFFFFFFF"}}},
    {Family::Kel2030, "W_W00002A", "R_I_S_W_V", {{"_W", "00002A"}}},
    {Family::Kel2030, "W_M1HELLO_WORLD", "R_u_M1", {{"_M1", "HELLO_WORLD     "}}},
    {Family::Kel2030, "W_M1 ", "R_u_M1", {{"_M1", "                "}}},
    // the units are not taken from K: only the factory's "_Z" changes them
    {Family::Kel2030, "W_u3_KFC_k7E", "R_C_K_k_O_G_F", {{"_K", "F4"}, {"_k", "7E"}}},
    {Family::Kel2030, "W_u3_KFC_k7E", "R_u_M1", {{"_u", "3"}}},
    {Family::Kel2030, "W_u0_KC0_k81_ZR", "R_C_K_k_O_G_F", {{"_K", "C8"}, {"_k", "81"}}},
    {Family::Kel2030, "W_L20000C8000064", "R_P_D_U_L_Q_T", {{"_L", "20000C8000064_"}}},
    {Family::Kel2030, "W_L1000064", "R_P_D_U_L_Q_T", {{"_L", "1000064_"}}},
    {Family::Kel2030, "W_L0", "R_P_D_U_L_Q_T", {{"_L", "0_"}}},
    {Family::Kel2030, "W_U00007D", "R_P_D_U_L_Q_T", {{"_U", "00007D"}}},
    {Family::Kel2030, "W_OFFFFF7", "R_C_K_k_O_G_F", {{"_O", "FFFFF7"}}},
    {Family::Kel2030, "W_S02_H0_F1", "R_I_S_W_V", {{"_S", "02"}}},
    {Family::Kel2030, "W_S03_H0_F1", "R_I_S_W_V", {{"_S", "03"}}},
    // "H1" shows as the high bit, which the program masks off
    {Family::Kel2030, "W_S00_H1_h0_F1", "R_I_S_W_V", {{"_S", "80"}}},
    {Family::Kel2030, "W_CR0000C8", "R_R_A_F_j_C", {{"_C", "R"}}},
    {Family::Kel2030,
     "W_D0_P0_Q0_F1",
     "R_D_P_Q_G",
     {{"_D", "000000"}, {"_P", "000000"}, {"_Q", "000000"}, {"_G", "000004D2"}}},
    {Family::Kel2030, "W_G0_F1", "R_D_P_Q_G", {{"_D", "0004D2"}, {"_G", "00000000"}}},
    {Family::Kel2030, "W_D0_P0_Q0_G0_F1", "R_D_P_Q_G", {{"_D", "000000"}, {"_G", "00000000"}}},
    {Family::Kel2232, "W_L1000064", "R_P_D_U_L_Q_T", {{"_L", "1000064_"}}},
    {Family::Kel20, "W_P01030102_K5E3", "R_R_K_P_D_U_C", {{"_P", "01030102"}, {"_K", "5E3"}}},
    // custom alarm codes are kept as written
    {Family::Kel20, "W_P15010253_K834", "R_R_K_P_D_U_C", {{"_P", "15010253"}, {"_K", "834"}}},
    {Family::Kel20, "W_U2_R000077", "R_R_K_P_D_U_C", {{"_U", "2"}, {"_R", "000077"}}},
    {Family::Kel20, "W_U4", "R_R_K_P_D_C", {{"_U", "4"}}},
    {Family::Kel20, "W_D0", "R_D", {{"_D", "0000000"}}},
    {Family::Kel20, "W_CR0000C8", "R_A_F_j_C", {{"_C", "R"}}},
};

class WriteThenRead : public SimTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteThenRead, TheNextReadShowsTheWrite) {
    const WriteCase& c = GetParam();
    reader->insert(c.family);
    const std::string ack = command(c.write);
    // The acknowledgement is '#' followed by the write command exactly as sent.
    EXPECT_EQ(ack, "#" + std::string(c.write));
    const std::string reply = command(c.read);
    for (const Expect& e : c.expect) {
        // Only as many characters as the expected value are compared, so an expectation ending in
        // "_" also checks where the field stops.
        EXPECT_EQ(Field(reply, e.tag, std::strlen(e.value)), e.value) << e.tag << " in " << reply;
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, WriteThenRead, ::testing::ValuesIn(kWrites));

struct Refused {
    Family family;
    const char* command;
};

// The entries cover values of the wrong length (W_R12345 has five digits where six are read back),
// non-hex or non-decimal digits, a tag in the wrong case, digits out of range, level counts that
// disagree with the levels given, empty groups from stray underscores, unknown command letters,
// and tags the KEL-20 does not take.
const std::vector<Refused> kRefused = {
    {Family::Kel2030, "W_R12345"},
    {Family::Kel2030, "W_R0000G1"},
    {Family::Kel2030, "W_r000001"},
    {Family::Kel2030, "W_Iabc"},
    {Family::Kel2030, "W_I123456789"},
    {Family::Kel2030, "W_L3000001000002000003"},
    {Family::Kel2030, "W_L2000001"},
    {Family::Kel2030, "W_L1000001000002"},
    {Family::Kel2030, "W_KC"},
    {Family::Kel2030, "W_kC01"},
    {Family::Kel2030, "W_u5"},
    {Family::Kel2030, "W_ZX"},
    {Family::Kel2030, "W_D5"},
    {Family::Kel2030, "W_G1"},
    {Family::Kel2030, "W_S1"},
    {Family::Kel2030, "W_H2"},
    {Family::Kel2030, "W_"},
    {Family::Kel2030, "W__K00"},
    {Family::Kel2030, "W_K00_"},
    {Family::Kel2030, "W_CX000001"},
    {Family::Kel2030, "W_CS00001"},
    // a bad group refuses the whole command, the good groups before it included
    {Family::Kel2030, "W_u2_KC4_kZZ"},
    {Family::Kel2030, "X_A"},
    {Family::Kel2030, "R_"},
    {Family::Kel2030, "R_X"},
    {Family::Kel2030, "R_A_Z"},
    {Family::Kel20, "W_P0103010"},
    {Family::Kel20, "W_P0103010A"},
    {Family::Kel20, "W_K5E"},
    {Family::Kel20, "W_K5E3A"},
    {Family::Kel20, "W_U5"},
    {Family::Kel20, "W_U2_R12345"},
    {Family::Kel20, "W_R00123A"},
    {Family::Kel20, "W_D1"},
    {Family::Kel20, "W_k000"},
    {Family::Kel20, "R_Q"},
    {Family::Kel20, "R_A_X"},
};

class RefusedCommand : public SimTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedCommand, AnswersPercentAndChangesNothing) {
    reader->insert(GetParam().family);
    // The copy is taken before the command, so any change that Dosimeter's == compares would show
    // after it.
    const Dosimeter before = *reader->dosimeter();
    const std::string reply = command(GetParam().command);
    ASSERT_FALSE(reply.empty());
    // A refusal starts with '%', like the reader's other error replies such as %UNKNOWN COMMAND.
    EXPECT_EQ(reply.front(), '%') << reply;
    EXPECT_TRUE(*reader->dosimeter() == before);
}

INSTANTIATE_TEST_SUITE_P(Malformed, RefusedCommand, ::testing::ValuesIn(kRefused));

TEST_F(SimTest, Kel20WithLowBatteryAcknowledgesButKeepsItsEeprom) {
    reader->insert(Family::Kel20);
    // With flags 0x80 set, the write below is still acknowledged. The reads show the earlier _P
    // 01020103 and _K 835, not the values written.
    reader->update([](Dosimeter& d) { d.flags = 0x80; });
    EXPECT_EQ(command("W_P01050106_K5E3"), "#W_P01050106_K5E3");
    const std::string reply = command("R_R_K_P_D_U_C");
    EXPECT_EQ(Field(reply, "_F", 2), "80");
    EXPECT_EQ(Field(reply, "_P", 8), "01020103");
    EXPECT_EQ(Field(reply, "_K", 3), "835");
    // the dose is not in the EEPROM
    EXPECT_EQ(command("W_D0"), "#W_D0");
    // W_D0 still takes effect here, so the dose reads 0000000 although the other writes were
    // dropped.
    EXPECT_EQ(Field(command("R_D"), "_D", 7), "0000000");
}

// The coefficient "_C" reports, as a number.
uint32_t Coefficient(const std::string& reply) {
    return static_cast<uint32_t>(std::stoul(Field(reply, "_C", 11).substr(1), nullptr, 16));
}

TEST_F(SimTest, TheCoefficientFollowsTheFieldOfTheLastCalibration) {
    reader->insert(Family::Kel2030);
    const uint32_t factory = Coefficient(command("R_R_A_F_j_C"));
    // The factory coefficient is the one CalibrationCoefficient gives for an S calibration of
    // 30000.
    EXPECT_EQ(factory, CalibrationCoefficient(*reader->dosimeter(), 'S', 30000));
    // 20000 µSv/h in tenths
    command("W_CS030D40");
    const uint32_t strong = Coefficient(command("R_C_K_k_O_G_F"));
    // A stronger calibration field gives a larger coefficient than the factory one, and a weaker
    // field gives a smaller one below.
    EXPECT_GT(strong, factory);
    // 20 mR/h is 200 µSv/h, the weakest field
    command("W_CR0000C8");
    const uint32_t weak = Coefficient(command("R_C_K_k_O_G_F"));
    EXPECT_LT(weak, factory);
    // The R value 0000C8 is stored as 200, the µSv/h figure from the comment above.
    EXPECT_EQ(reader->dosimeter()->calibrationValue, 200U);

    // the KEL-20 is sent µSv/h: 200 µSv/h in either unit gives the same coefficient
    reader->insert(Family::Kel20);
    command("W_CS0000C8");
    const uint32_t sv = Coefficient(command("R_A_F_j_C"));
    command("W_CR0000C8");
    EXPECT_EQ(Coefficient(command("R_A_F_j_C")), sv);
    // The unit letter still records R, although the coefficient equals the one from S.
    EXPECT_EQ(Field(command("R_R_K_P_D_U_C"), "_C", 1), "R");
}

TEST_F(SimTest, CalibrationClearsTheCalibrationErrorFlag) {
    reader->insert(Family::Kel2030);
    reader->update([](Dosimeter& d) { d.flags = 0x84; });
    command("W_CS000BB8");
    // 0x84 becomes 04: calibration clears the 0x80 bit and keeps the rest.
    EXPECT_EQ(Field(command("R_C_K_k_O_G_F"), "_F", 2), "04");
    reader->insert(Family::Kel20);
    reader->update([](Dosimeter& d) { d.flags = 0x13; });
    command("W_CS000BB8");
    // On the KEL-20, 0x13 becomes 12, so there the bit cleared is 0x01.
    EXPECT_EQ(Field(command("R_A_F_j_C"), "_F", 2), "12");
}

}  // namespace
}  // namespace sim::testing
