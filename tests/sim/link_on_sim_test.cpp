// The program's reader link and session against the simulated reader, in virtual wire time.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fake_host.h"
#include "core/shared_state.h"
#include "device/session.h"
#include "link/link.h"
#include "sim/reader.h"
#include "sim/sim_port.h"
#include "tests/sim/sim_fixture.h"

namespace sim::testing {
namespace {

// Joins the real comm::Link and device::Session to a simulated Reader through MakePortFactory, on
// the FakeHost clock, so time-outs and pauses are exact virtual seconds. Members are built in
// declaration order: reader needs host's clock, link needs reader, and session needs link. ComPort
// is set before SetUp opens the port.
class LinkOnSim : public ::testing::Test {
  protected:
    LinkOnSim()
        : reader(std::make_shared<Reader>(host.clock(), Timing::Wire())),
          link(host, state, MakePortFactory(reader)) {
        state.ComPort = 1;
    }
    void SetUp() override {
        link.openPort();
        ASSERT_TRUE(link.portOpen());
    }

    // Time one exchange of `command` takes on an idle line, its reply being `reply` (without
    // checksum, as the link hands it on).
    double wire(const std::string& command, const std::string& reply) const {
        // The link strips the two checksum characters of a '#' reply, so they are added back; a
        // '%' reply carries none. The command's +3 is its '#' and two checksum characters. For
        // "R_A" that makes a 6-character frame.
        const std::size_t replyChars = reply.front() == '#' ? reply.size() + 2 : reply.size();
        return reader->timing().exchangeSeconds(command.size() + 3, replyChars);
    }

    core::FakeHost host;
    core::SharedState state;
    std::shared_ptr<Reader> reader;
    comm::Link link;
    device::Session session{host, state, link};
};

struct Detection {
    Family family;
    bool detected;
    int16_t flag;
    std::vector<std::string> messages;
};

class DetectOnSim : public LinkOnSim, public ::testing::WithParamInterface<Detection> {};

TEST_P(DetectOnSim, TellsTheFamilyByItsMark) {
    const Detection& c = GetParam();
    // Starting from -1 tells a failed detection apart from a KEL-20, which sets 0.
    state.FamilyFlag = -1;
    reader->insert(c.family);
    EXPECT_EQ(session.DetectDosimeter().has_value(), c.detected);
    // Both Kel2030 and Kel2232 set 1 and Kel20 sets 0, while the wrong type leaves -1 and adds one
    // message.
    EXPECT_EQ(state.FamilyFlag, c.detected ? c.flag : -1);
    std::vector<std::string> texts;
    for (const auto& m : host.messages)
        texts.push_back(m.text);
    EXPECT_EQ(texts, c.messages);
    host.advance(0.01);  // the acknowledgement is still on the wire
    // poll, identification, acknowledgement (also for the refused type)
    EXPECT_EQ(reader->received(), (std::vector<std::string>{"&", "#R_A4C", "!"}));
}

INSTANTIATE_TEST_SUITE_P(
    Families, DetectOnSim,
    ::testing::Values(
        Detection{Family::Kel2030, true, 1, {}}, Detection{Family::Kel2232, true, 1, {}},
        Detection{Family::Kel20, true, 0, {}},
        Detection{Family::WrongType, false, 0, {"Wrong Dosimeter Type, Remove Dosimeter !"}}));

TEST_F(LinkOnSim, EmptyReaderIsNotReadyAndHearsNothing) {
    EXPECT_FALSE(link.ReaderReady());
    // With the slot empty, detection writes nothing to the port, as the empty log shows.
    EXPECT_FALSE(session.DetectDosimeter().has_value());
    EXPECT_TRUE(reader->received().empty());
}

TEST_F(LinkOnSim, RepeatsThroughTwoSilencesAndTakesTheThirdAnswer) {
    reader->insert(Family::Kel2030);
    reader->silence(2);
    const double t0 = host.now();
    EXPECT_TRUE(session.SendCommand("R_A").ok);
    EXPECT_EQ(state.ReplyString.substr(0, 4), "#R_A");
    // two read time-outs of 2 s and two pauses of 1 s, then one exchange on the wire
    EXPECT_NEAR(host.now() - t0, 2 * (2.0 + 1.0) + wire("R_A", state.ReplyString), 1e-6);
    EXPECT_TRUE(host.messages.empty());
    // Three frames reached the reader: the two silenced ones and the one answered.
    EXPECT_EQ(reader->received().size(), 3u);
}

TEST_F(LinkOnSim, FourSilencesGiveOneMessage) {
    reader->insert(Family::Kel2030);
    reader->silence(4);
    EXPECT_FALSE(session.SendCommand("R_A").ok);
    EXPECT_EQ(state.ReplyString, "");
    ASSERT_EQ(host.messages.size(), 1u);
    // Four silences fail the command with an empty reply and exactly one message.
    EXPECT_EQ(host.messages[0].text, "COMMUNICATION ERROR !!");
}

TEST_F(LinkOnSim, FourErrorRepliesEndSilentlyWithTheLast) {
    reader->insert(Family::Kel2030);
    reader->errorReplies(4);
    EXPECT_FALSE(session.SendCommand("R_A").ok);
    EXPECT_EQ(state.ReplyString, "%DOSIMETER NOT RESPONDING");
    EXPECT_TRUE(host.messages.empty());
    // The link gave up after the fourth error reply and kept the last one as ReplyString, without
    // a message.
    EXPECT_EQ(reader->received().size(), 4u);
}

TEST_F(LinkOnSim, BadChecksumIsRepeated) {
    reader->insert(Family::Kel20);
    reader->badChecksums(1);
    EXPECT_TRUE(session.SendCommand("R_R_K_P_D_U_C").ok);
    EXPECT_EQ(state.ReplyString.substr(0, 4), "#R_R");
    // The reply with the bad checksum made the link send the frame a second time.
    EXPECT_EQ(reader->received().size(), 2u);
}

TEST_F(LinkOnSim, PiecesOfAReplyAreJoined) {
    reader->insert(Family::Kel2030);
    reader->splitReplies(1, 8, 0.3);
    const double t0 = host.now();
    EXPECT_TRUE(session.SendCommand("R_P_D_U_L_Q_T").ok);
    EXPECT_EQ(reader->received().size(), 1u);
    const std::size_t chars = state.ReplyString.size() + 3;  // checksum and carriage return
    // For example, a 30-character line including checksum and CR has (30 - 1) / 8 = 3 gaps of 0.3
    // s.
    const std::size_t gapCount = (chars - 1) / 8;            // between pieces of 8
    const double gaps = static_cast<double>(gapCount) * 0.3;
    EXPECT_NEAR(host.now() - t0, wire("R_P_D_U_L_Q_T", state.ReplyString) + gaps, 1e-6);
}

TEST_F(LinkOnSim, AReplyStillComingAfterTwoSecondsFailsTheAttempt) {
    reader->insert(Family::Kel2030);
    reader->splitReplies(1, 8, 0.35);  // six gaps: the reply is complete after about 2.3 s
    const double t0 = host.now();
    EXPECT_TRUE(session.SendCommand("R_P_D_U_L_Q_T").ok);
    EXPECT_EQ(state.ReplyString.substr(0, 4), "#R_P");
    EXPECT_EQ(reader->received().size(), 2u);
    // The first attempt times out at 2 s and is followed by the 1 s pause. The repeat then arrives
    // whole, because splitReplies(1, ...) split only one reply.
    EXPECT_NEAR(host.now() - t0, 2.0 + 1.0 + wire("R_P_D_U_L_Q_T", state.ReplyString), 1e-6);
}

TEST_F(LinkOnSim, BytesAfterTheCarriageReturnAreFlushedBeforeTheNextFrame) {
    reader->insert(Family::Kel2030);
    reader->extraBytes(1, "\n#JUNK\r");
    EXPECT_TRUE(session.SendCommand("R_A").ok);
    host.advance(0.1);  // the surplus has arrived
    EXPECT_TRUE(session.SendCommand("R_I_S_W_V").ok);
    // The second reply is the real one, not #JUNK, and no frame was resent: the reader saw exactly
    // two.
    EXPECT_EQ(state.ReplyString.substr(0, 4), "#R_I");
    EXPECT_EQ(reader->received().size(), 2u);
}

TEST_F(LinkOnSim, RemovalDuringAReplyFailsTheExchangeAtOnce) {
    reader->insert(Family::Kel2030);
    reader->removeDuringReply();
    const double t0 = host.now();
    EXPECT_FALSE(session.SendCommand("R_C_K_k_O_G_F").ok);
    // one read cut short by DSR and the pause before the attempt that finds the reader empty
    EXPECT_LT(host.now() - t0, 1.2);
    EXPECT_TRUE(host.messages.empty());
    // The dosimeter is gone after the cut-short reply.
    EXPECT_FALSE(link.ReaderReady());
}

TEST_F(LinkOnSim, RemovalAfterTheReadLeavesTheReplyWhole) {
    reader->insert(Family::Kel2030);
    reader->removeAfter(1);
    EXPECT_TRUE(session.SendCommand("R_R_A_F_j_C").ok);
    EXPECT_EQ(state.ReplyString.substr(0, 4), "#R_R");
    host.advance(0.01);
    // removeAfter(1) drops DSR only after the answer is sent, so the reply arrives whole and the
    // slot is empty a moment later.
    EXPECT_FALSE(link.ReaderReady());
}

TEST_F(LinkOnSim, WriteThroughTheLinkIsReadBack) {
    reader->insert(Family::Kel2232);
    EXPECT_TRUE(session.SendCommand("W_L20000C8000064").ok);
    EXPECT_TRUE(session.SendCommand("R_P_D_U_L_Q_T").ok);
    EXPECT_EQ(Field(state.ReplyString, "_L", 13), "20000C8000064");
}

TEST_F(LinkOnSim, ReopeningThePortKeepsTheDosimeter) {
    reader->insert(Family::Kel20);
    EXPECT_TRUE(session.SendCommand("W_D0").ok);
    link.closePort();
    EXPECT_FALSE(link.ReaderReady());
    link.openPort();
    ASSERT_TRUE(link.portOpen());
    EXPECT_TRUE(session.SendCommand("R_D").ok);
    // Closing the port drops DSR, but the dosimeter stays in the reader: the dose written before
    // the close reads back as zero, and ReplyString holds no checksum.
    EXPECT_EQ(state.ReplyString, "#R_D0000000");
}

}  // namespace
}  // namespace sim::testing
