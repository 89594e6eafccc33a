/*
 * Checks the frame helpers from table rows. CheckSum XORs every byte of a command and writes the
 * result as two upper-case hex digits. Frame puts '#' before the command and that checksum after
 * it. CheckReplyLine sorts a received line into accepted, bad checksum or too short, and changes
 * the caller's reply only when it accepts the line.
 */
#include "link/frame.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct SumCase {
    std::string command;
    std::string sum;
};

class CheckSumTest : public ::testing::TestWithParam<SumCase> {};

TEST_P(CheckSumTest, IsTwoUpperCaseDigits) {
    EXPECT_EQ(comm::CheckSum(GetParam().command), GetParam().sum);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckSumTest,
    ::testing::Values(SumCase{"", "00"}, SumCase{"R_A", "4C"},  // 52h ^ 5Fh ^ 41h
                      SumCase{"0:", "0A"},           // below 16: padded, never a lone "A"
                      SumCase{"AA", "00"},           // equal characters cancel
                      SumCase{"R_R_A_F_j_C", "71"},  // lower-case command letters count too
                      SumCase{"W_S7F", "2A"},
                      SumCase{std::string("\xFF", 1), "FF"},  // 8-bit codes stay within a byte
                      SumCase{std::string("A\0B", 3), "03"}));

// Frame adds no carriage return. The empty command gives "#00" because the XOR of no bytes is 00.
TEST(Frame, IsHashCommandAndChecksumWithoutLineEnd) {
    EXPECT_EQ(comm::Frame("R_A"), "#R_A4C");
    EXPECT_EQ(comm::Frame(""), "#00");
    EXPECT_EQ(comm::Frame("0:"), "#0:0A");
}

struct LineCase {
    std::string line;
    comm::ReplyCheck check;
    std::string reply;  // handed on when accepted
};

class ReplyLineTest : public ::testing::TestWithParam<LineCase> {};

// Only an accepted line may write to reply. Every other outcome must leave the "unchanged" seed as
// it is.
TEST_P(ReplyLineTest, ClassifiesTheLine) {
    const auto& c = GetParam();
    std::string reply = "unchanged";
    EXPECT_EQ(comm::CheckReplyLine(c.line, reply), c.check) << c.line;
    if (c.check == comm::ReplyCheck::Accepted) {
        EXPECT_EQ(reply, c.reply);
    } else {
        EXPECT_EQ(reply, "unchanged");
    }
}

using RC = comm::ReplyCheck;
INSTANTIATE_TEST_SUITE_P(
    Table, ReplyLineTest,
    ::testing::Values(LineCase{"#R_A4C", RC::Accepted, "#R_A"},
                      LineCase{"#R_A4c", RC::BadChecksum, ""},  // comparison is case-sensitive
                      LineCase{"#R_A4D", RC::BadChecksum, ""},
                      LineCase{"#R_A0A", RC::BadChecksum, ""},
                      LineCase{"#R_A0052xyz??", RC::Accepted,
                               "#R_A0052xyz"},  // "??" skips the test
                      LineCase{"#??", RC::Accepted, "#"},
                      LineCase{"#00", RC::Accepted, "#"},   // empty body, checksum 00
                      LineCase{"#A", RC::BadChecksum, ""},  // two characters: remainder is empty
                      LineCase{"#?", RC::BadChecksum, ""}, LineCase{"#0", RC::BadChecksum, ""},
                      LineCase{"#", RC::TooShort, ""},       // no room for a checksum
                      LineCase{"%4C", RC::Accepted, "%4C"},  // error replies carry no checksum
                      LineCase{"%", RC::Accepted, "%"}, LineCase{"!4C", RC::Accepted, "!4C"},
                      LineCase{"!", RC::Accepted, "!"}, LineCase{"", RC::Accepted, ""},
                      LineCase{"R_A4D", RC::Accepted, "R_A4D"},  // no "#": handed on untested
                      LineCase{std::string("#\xFF"
                                           "FF",
                                           4),
                               RC::Accepted, std::string("#\xFF", 2)},
                      LineCase{std::string("#\0\0"
                                           "00",
                                           5),
                               RC::Accepted, std::string("#\0\0", 3)}));

}  // namespace
