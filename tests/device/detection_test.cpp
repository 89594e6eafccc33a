// The reader poll and the detection of a dosimeter's family on a scripted reader.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/device/session_fixture.h"

namespace device::testing {
namespace {

// The identification command as the scripted port expects it written, terminator included.
const std::string kId = "#R_A4C\r";

class DetectTest : public SessionTest {
  protected:
    // The reader answers the poll "&" at once.
    void pollAnswered() { port.expect("&\r").reply("!\r"); }
};

// An answer to the poll needs no repeat, so the only write is "&" and the only recorded command is
// "?".
TEST_F(DetectTest, AnswerToTheFirstPollSendsNoRepeat) {
    pollAnswered();
    EXPECT_TRUE(link.CheckReader());
    EXPECT_EQ(port.written, std::vector<std::string>{"&\r"});
    EXPECT_EQ(rec.sent, std::vector<std::string>{"?"});
}

// The poll times out, then the repeats "?" are tried. An error reply "%" and an unrelated line
// count as no answer, and the reply "!x" to the third repeat is accepted without showing any
// message.
TEST_F(DetectTest, AnswerToTheThirdRepeatIsAccepted) {
    port.expect("&\r");                    // time-out
    port.expect("?\r").reply("%\r");       // an error reply counts as no answer
    port.expect("?\r").reply("#R_A??\r");  // so does any other line
    port.expect("?\r").reply("!x\r");
    EXPECT_TRUE(link.CheckReader());
    EXPECT_NEAR(elapsed(), 2.15, 1e-9);
    EXPECT_TRUE(host.messages.empty());
}

// One poll plus four repeats, five attempts in all, then failure without a message to the
// operator.
TEST_F(DetectTest, SilentReaderGetsOnePollAndFourRepeats) {
    port.expect("&\r");
    for (int i = 0; i < 4; ++i)
        port.expect("?\r");
    EXPECT_FALSE(link.CheckReader());
    EXPECT_NEAR(elapsed(), 10.0, 1e-9);
    EXPECT_TRUE(host.messages.empty());
}

// One row of the family table: the reply body, whether detection succeeds, and FamilyFlag
// afterwards.
struct IdCase {
    const char* name;
    std::string body;  // identification reply without "#" and checksum
    bool result;
    int16_t flag;  // FamilyFlag afterwards (it starts at 7)
};

class IdentificationTable : public DetectTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(IdentificationTable, DecidesTheFamilyAfterTheAcknowledgement) {
    const auto& c = GetParam();
    // FamilyFlag starts at 7, so a row that leaves it alone is visible.
    state.FamilyFlag = 7;
    pollAnswered();
    // DataLine adds the "#" and the checksum that the body leaves out.
    port.expect(kId).reply(comm::testing::DataLine(c.body));
    // The acknowledgement "!" is sent after the reply, before the family is decided, so every row
    // writes it.
    port.expect("!\r");
    EXPECT_EQ(session.DetectDosimeter().has_value(), c.result);
    EXPECT_EQ(state.FamilyFlag, c.flag);
    EXPECT_EQ(state.ReplyString, "#" + c.body);
    EXPECT_EQ(state.CmdString, "!");
}

// Only "52" as the seventh and eighth characters of the stored reply, counting the "#", gives flag
// 1. A shorter reply, "50" or a blank that moves the digits gives 0, and all of these still
// succeed.
INSTANTIATE_TEST_SUITE_P(Table, IdentificationTable,
                         ::testing::Values(IdCase{"Family52", "R_A0052V315", true, 1},
                                           IdCase{"Family50", "R_A0050V315", true, 0},
                                           IdCase{"ExactlyEight", "R_A0052", true, 1},
                                           IdCase{"ShortReply", "R_A", true, 0},
                                           IdCase{"SevenCharacters", "R_A005", true, 0},
                                           IdCase{"MarkIsCaseExact", "R_A00 52", true, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

// This reply is acknowledged but refused with one critical error box, and FamilyFlag keeps 7.
TEST_F(DetectTest, WrongTypeIsAcknowledgedThenRefused) {
    state.FamilyFlag = 7;
    pollAnswered();
    port.expect(kId).reply(comm::testing::DataLine("R_A003.51"));
    port.expect("!\r");
    EXPECT_FALSE(session.DetectDosimeter());
    EXPECT_EQ(state.FamilyFlag, 7);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Wrong Dosimeter Type, Remove Dosimeter !");
    EXPECT_EQ(host.messages[0].title, "ERROR");
    EXPECT_EQ(host.messages[0].icon, core::Icon::Critical);
    EXPECT_EQ(host.messages[0].buttons, core::Buttons::Ok);
}

// A reply that is not "R_A" gets no acknowledgement and shows no message; the script expects no
// further write.
TEST_F(DetectTest, ForeignReplyFailsSilentlyWithoutAcknowledgement) {
    state.FamilyFlag = 7;
    pollAnswered();
    port.expect(kId).reply(comm::testing::DataLine("R_B0052"));
    EXPECT_FALSE(session.DetectDosimeter());
    EXPECT_EQ(state.FamilyFlag, 7);
    EXPECT_TRUE(host.messages.empty());
}

// Four error replies to the identification command give a single message without an icon.
TEST_F(DetectTest, ErrorRepliesGiveCommunicationError) {
    state.FamilyFlag = 7;
    pollAnswered();
    for (int i = 0; i < 4; ++i)
        port.expect(kId).reply("%\r");
    EXPECT_FALSE(session.DetectDosimeter());
    EXPECT_EQ(state.FamilyFlag, 7);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"COMMUNICATION ERROR !"});
    EXPECT_EQ(host.messages[0].title, "ERROR");
    EXPECT_EQ(host.messages[0].icon, core::Icon::None);
}

// Four time-outs give two messages: "!!" first, then the same error that error replies give.
TEST_F(DetectTest, TimeOutsGiveBothMessages) {
    pollAnswered();
    for (int i = 0; i < 4; ++i)
        port.expect(kId);
    EXPECT_FALSE(session.DetectDosimeter());
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{"COMMUNICATION ERROR !!", "COMMUNICATION ERROR !"}));
}

// With the DSR line down the reader counts as not ready: nothing is written and nothing is shown.
TEST_F(DetectTest, ReaderNotReadyDetectsNothing) {
    port.dsrLine = false;
    EXPECT_FALSE(session.DetectDosimeter());
    EXPECT_TRUE(port.written.empty());
    EXPECT_TRUE(host.messages.empty());
}

// DSR drops right after the poll is answered. Detection must fail instead of deciding the family
// from the reply left over from the previous dosimeter.
TEST_F(DetectTest, DosimeterRemovedAfterThePollIsNotDetectedFromAnOldReply) {
    state.FamilyFlag = 7;
    state.ReplyString = "#R_A0052";  // from the dosimeter before
    port.expect("&\r").reply("!\r").then([this] { port.dsrLine = false; });
    EXPECT_FALSE(session.DetectDosimeter());
    EXPECT_EQ(state.FamilyFlag, 7);
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace device::testing
