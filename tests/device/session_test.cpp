// The session's commands, reads, keep-alive and presence poll on a scripted reader.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/frame.h"
#include "tests/device/session_fixture.h"

namespace device::testing {
namespace {

using comm::testing::DataLine;

// DataLine appends one final character that the session does not hand on, as the test below shows
// by comparing rec.lines with kGood minus its last character.
const std::string kGood = DataLine("R_A0052");  // handed on as "#R_A0052"

// "R_A" goes out as the frame "#R_A4C". CmdString keeps the whole frame, while ReplyString and the
// recorder's replies keep the reply without its checksum. rec.lines holds the raw line without its
// final character.
TEST_F(SessionTest, StatusBoxesShowFrameAndReplyWithoutChecksum) {
    port.expect("#R_A4C\r").reply(kGood);
    EXPECT_TRUE(session.SendCommand("R_A").ok);
    EXPECT_EQ(state.CmdString, "#R_A4C");
    EXPECT_EQ(state.ReplyString, "#R_A0052");
    EXPECT_EQ(rec.sent, std::vector<std::string>{"#R_A4C"});
    EXPECT_EQ(rec.replies, std::vector<std::string>{"#R_A0052"});
    EXPECT_EQ(rec.writes, std::vector<std::string>{"#R_A4C"});
    EXPECT_EQ(rec.lines, std::vector<std::string>{kGood.substr(0, kGood.size() - 1)});
}

// An empty line ends the exchange on the first attempt: ok is true, but failed() is true because
// there is no usable reply. A '%' reply is retried up to four attempts and then gives ok false,
// with "%BUSY" kept both in the result and in ReplyString.
TEST_F(SessionTest, CommandHandsBackWhatTheExchangeLeft) {
    // an empty line is an accepted exchange but no usable reply
    port.expect("#R_A4C\r").reply("\r");
    const Exchanged empty = session.SendCommand("R_A");
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.failed());

    for (int i = 0; i < 4; ++i)
        port.expect("#R_A4C\r").reply("%BUSY\r");
    const Exchanged refused = session.SendCommand("R_A");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.reply, "%BUSY");
    EXPECT_EQ(state.ReplyString, "%BUSY");
}

// command() is true only when a reply answers it. An empty line fails after one attempt, a '%'
// reply fails after four, and port.finished() confirms that every scripted write was used.
TEST_F(SessionTest, ACommandIsDoneOnlyWithAnAnswer) {
    port.expect(comm::Frame("W_D0") + "\r").reply(DataLine("W_D0"));
    EXPECT_TRUE(session.command("W_D0"));
    // taken by the exchange at the first attempt, but nothing confirms the command
    port.expect(comm::Frame("W_D0") + "\r").reply("\r");
    EXPECT_FALSE(session.command("W_D0"));
    for (int i = 0; i < 4; ++i)
        port.expect(comm::Frame("W_D0") + "\r").reply("%DATA ERROR\r");
    EXPECT_FALSE(session.command("W_D0"));
    EXPECT_TRUE(port.finished());
}

// The detection writes "&" and then four "?" with no answer. After it fails, detectionDue stays
// false until more than one second has passed: it is still false at 0.99 s and true at 1.01 s.
TEST_F(SessionTest, AFailedDetectionIsNotDueAgainForASecond) {
    port.expect("&\r");
    for (int i = 0; i < 4; ++i)
        port.expect("?\r");
    EXPECT_TRUE(session.detectionDue());
    EXPECT_EQ(session.DetectDosimeter(), std::nullopt);
    EXPECT_FALSE(session.detectionDue());
    host.advance(0.99);
    EXPECT_FALSE(session.detectionDue());
    host.advance(0.02);
    EXPECT_TRUE(session.detectionDue());
}

// A usable reply is followed by the acknowledgement "!". That write leaves CmdString and
// ReplyString holding the command and reply from before it.
TEST_F(SessionTest, ReadAcknowledgesAUsableReplyAndHandsItBack) {
    port.expect("#R_A4C\r").reply(kGood);
    port.expect("!\r");
    EXPECT_EQ(session.read("R_A"), "#R_A0052");
    // the acknowledgement leaves what was sent and received last as it was
    EXPECT_EQ(state.CmdString, "#R_A4C");
    EXPECT_EQ(state.ReplyString, "#R_A0052");
}

// Four '%' replies make the read fail. No "!" is scripted and no box is shown.
TEST_F(SessionTest, FailedReadIsNotAcknowledged) {
    for (int i = 0; i < 4; ++i)
        port.expect("#R_A4C\r").reply("%DOSIMETER NOT RESPONDING\r");
    EXPECT_EQ(session.read("R_A"), std::nullopt);
    EXPECT_TRUE(host.messages.empty());
}

// The then() callback runs during the "&" exchange, so it sees ExchangeBusy and conversing() as
// true. Both are false again afterwards, even when the keep-alive fails, and the keep-alive does
// not overwrite ReplyString.
TEST_F(SessionTest, KeepAliveSetsTheBusyFlagAroundItsExchange) {
    state.ReplyString = "#R_u2_M1HELLO";
    bool busyMeanwhile = false;
    bool conversingMeanwhile = false;
    port.expect("&\r").reply("!\r").then([&] {
        busyMeanwhile = state.ExchangeBusy;
        conversingMeanwhile = session.conversing();
    });
    EXPECT_TRUE(session.keepAlive());
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_TRUE(conversingMeanwhile);
    EXPECT_FALSE(state.ExchangeBusy);
    EXPECT_FALSE(session.conversing());
    EXPECT_EQ(state.ReplyString, "#R_u2_M1HELLO");  // kept apart

    for (int i = 0; i < 4; ++i)
        port.expect("&\r").reply("%\r");
    EXPECT_FALSE(session.keepAlive());
    EXPECT_FALSE(state.ExchangeBusy);
}

// The wait runs virtual time until the posted callback clears the flag, which takes 2.5 s. With
// DSR low it returns at once, leaving the clock unchanged even though the flag is still set.
TEST_F(SessionTest, BusyWaitLastsUntilTheKeepAliveEnds) {
    state.ExchangeBusy = true;
    host.post(2.5, [this] { state.ExchangeBusy = false; });
    session.waitWhileExchangeBusy();
    EXPECT_NEAR(elapsed(), 2.5, 1e-9);

    // an empty reader ends the wait at once
    state.ExchangeBusy = true;
    port.dsrLine = false;
    const double before = host.now();
    session.waitWhileExchangeBusy();
    EXPECT_EQ(host.now(), before);
}

// What the presence poll called.
struct Calls {
    int removed = 0;
    int inserted = 0;
    std::vector<Family> handedOver;
    Session::PresenceHandlers handlers() {
        return {[this] { ++removed; }, [this](Family f) { handedOver.push_back(f); },
                [this] { ++inserted; }};
    }
};

// With DSR low, the poll calls the removed handler once, sets CmdString to "?", clears ReplyString
// and DosimeterPresent, and writes nothing.
TEST_F(SessionTest, EmptyReaderResetsTheSharedReaderState) {
    port.dsrLine = false;
    state.CmdString = "#R_u_M1xx";
    state.ReplyString = "#R_u2";
    state.DosimeterPresent = true;
    Calls calls;
    session.pollPresence(Family::Kel2030, calls.handlers());
    EXPECT_EQ(calls.removed, 1);
    EXPECT_EQ(state.CmdString, "?");
    EXPECT_EQ(state.ReplyString, "");
    EXPECT_FALSE(state.DosimeterPresent);
    EXPECT_TRUE(port.written.empty());
}

// Each poll scripts detection, identification and acknowledgement. A family that matches the
// window calls the inserted handler while the conversation is still running. A family that does
// not match is handed over instead. The removed handler is nullptr because it is never reached.
TEST_F(SessionTest, NewDosimeterGoesToItsFamily) {
    struct Case {
        const char* id;
        Family window;
        int inserted;
        std::vector<Family> handedOver;
    };
    const Case cases[] = {
        {"R_A0052", Family::Kel2030, 1, {}},
        {"R_A0050", Family::Kel2030, 0, {Family::Kel20}},
        {"R_A0052", Family::Kel20, 0, {Family::Kel2030}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        port.expect("&\r").reply("!\r");
        port.expect(comm::Frame("R_A") + "\r").reply(DataLine(c.id));
        port.expect("!\r");
        Calls calls;
        bool conversing = false;
        session.pollPresence(c.window, {nullptr, [&](Family f) { calls.handedOver.push_back(f); },
                                        [&] {
                                            ++calls.inserted;
                                            conversing = session.conversing();
                                        }});
        EXPECT_EQ(calls.inserted, c.inserted);
        EXPECT_EQ(calls.handedOver, c.handedOver);
        EXPECT_EQ(conversing, c.inserted == 1);
        EXPECT_FALSE(session.conversing());
        EXPECT_TRUE(port.finished()) << port.pending();
    }
}

// Neither an already-read dosimeter nor a live Conversation lets the poll write anything or call
// any handler.
TEST_F(SessionTest, ReadDosimeterOrRunningConversationStartsNoDetection) {
    Calls calls;
    state.DosimeterPresent = true;
    session.pollPresence(Family::Kel2030, calls.handlers());
    state.DosimeterPresent = false;
    {
        // The Conversation lasts only for this block, so the poll inside the block finds a
        // conversation running.
        Session::Conversation running(session);
        session.pollPresence(Family::Kel2030, calls.handlers());
    }
    EXPECT_TRUE(port.written.empty());
    EXPECT_EQ(calls.removed + calls.inserted, 0);
}

}  // namespace
}  // namespace device::testing
