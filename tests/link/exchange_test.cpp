// Exchange, ReadReply, FlushInput, WaitSeconds and port opening on a scripted port.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/frame.h"
#include "tests/link/link_fixture.h"

namespace comm::testing {
namespace {

// This is what Frame("R_A") produces (see the frame tests). Each scripted transmission below is
// this text plus a carriage return.
const std::string kFrame = "#R_A4C";
const std::string kGood = DataLine("R_A0052");  // handed on as "#R_A0052"
const std::string kSilence;                     // no reply at all

// One table row: answers scripts the reader's side per transmission, and the remaining fields are
// what Exchange must return, leave in reply, show as messages and cost in virtual time.
struct ExchangeCase {
    const char* name;
    std::vector<std::string> answers;  // one per transmission, kSilence for a time-out
    bool result;
    std::string reply;
    std::vector<std::string> messages;
    double seconds;  // virtual time the exchange takes (replies come 0.05 s after the frame)
};

class ExchangeTable : public LinkTest, public ::testing::WithParamInterface<ExchangeCase> {};

// Each row's time adds 0.05 s per answered attempt, 2 s per timed-out read and 1 s of pause
// between attempts. For example TwoErrorsThenGood takes 0.05 + 1 + 0.05 + 1 + 0.05 = 2.15 s, and
// ErrorThenTimeOuts takes 0.05 + 1 + 2 + 1 + 2 + 1 + 2 = 9.05 s. No row gets more than four
// transmissions. The message appears only when the last attempt timed out or failed its checksum;
// a final error reply is handed on without one.
TEST_P(ExchangeTable, CountsTimeOutsAndErrorRepliesTogether) {
    const auto& c = GetParam();
    for (const auto& a : c.answers) {
        port.expect(kFrame + "\r");
        if (!a.empty())
            port.reply(a);
    }
    // The seed shows whether Exchange overwrites reply: a final time-out or checksum failure
    // empties it instead of leaving it.
    std::string reply = "previous";
    EXPECT_EQ(link.Exchange(kFrame, reply), c.result);
    EXPECT_EQ(reply, c.reply);
    EXPECT_EQ(messageTexts(), c.messages);
    // Any message raised here must be a plain OK box titled ERROR.
    for (const auto& m : host.messages) {
        EXPECT_EQ(m.title, "ERROR");
        EXPECT_EQ(m.icon, core::Icon::None);
        EXPECT_EQ(m.buttons, core::Buttons::Ok);
    }
    EXPECT_NEAR(elapsed(), c.seconds, 1e-6);
    // The status observer gets the frame once per transmission and without its carriage return, so
    // this also checks the number of attempts.
    EXPECT_EQ(rec.sent, std::vector<std::string>(c.answers.size(), kFrame));
}

const char* const kCommError = "COMMUNICATION ERROR !!";

INSTANTIATE_TEST_SUITE_P(
    Table, ExchangeTable,
    ::testing::Values(
        ExchangeCase{"Good", {kGood}, true, "#R_A0052", {}, 0.05},
        ExchangeCase{"NoChecksumTest", {"#R_A0052??\r"}, true, "#R_A0052", {}, 0.05},
        ExchangeCase{"OtherLinesHandedOn", {"!\r"}, true, "!", {}, 0.05},
        ExchangeCase{"EmptyLine", {"\r"}, true, "", {}, 0.05},
        // four time-outs: one message, empty reply; 4 reads of 2 s and 3 pauses of 1 s
        ExchangeCase{"FourTimeOuts",
                     {kSilence, kSilence, kSilence, kSilence},
                     false,
                     "",
                     {kCommError},
                     11.0},
        ExchangeCase{"TwoErrorsThenGood", {"%1\r", "%2\r", kGood}, true, "#R_A0052", {}, 2.15},
        ExchangeCase{"FourErrorReplies", {"%1\r", "%2\r", "%3\r", "%4\r"}, false, "%4", {}, 3.2},
        ExchangeCase{"ErrorThenTimeOuts",
                     {"%1\r", kSilence, kSilence, kSilence},
                     false,
                     "",
                     {kCommError},
                     9.05},
        ExchangeCase{
            "TimeOutsThenError", {kSilence, kSilence, kSilence, "%4\r"}, false, "%4", {}, 9.05},
        ExchangeCase{"TimeOutThenGood", {kSilence, kGood}, true, "#R_A0052", {}, 3.05},
        ExchangeCase{"BadChecksums",
                     {"#R_A00524D\r", "#R_A00524d\r", "#R_A00520A\r", "#X\r"},
                     false,
                     "",
                     {kCommError},
                     3.2},
        ExchangeCase{"BadChecksumThenGood", {"#R_A0052FF\r", kGood}, true, "#R_A0052", {}, 1.1}),
    [](const auto& row) { return std::string(row.param.name); });

// Sending the acknowledgement "!" is a write with no read. Exchange returns false and clears reply
// at once, and the status box gets nothing. All 7 bytes of the waiting line stay in the port.
TEST_F(LinkTest, AcknowledgementIsSentButNotRead) {
    port.expect("!\r").reply("#R_A??\r", 0);  // arrives at once: still not read
    std::string reply = "previous";
    EXPECT_FALSE(link.Exchange("!", reply));
    EXPECT_EQ(reply, "");
    EXPECT_TRUE(rec.sent.empty());
    EXPECT_EQ(port.bytesAvailable(), 7);
    EXPECT_EQ(elapsed(), 0.0);
    EXPECT_TRUE(host.messages.empty());
}

// With DSR down, Exchange and ReadReply both give up before writing, reading or letting time pass,
// and they leave reply as it was.
TEST_F(LinkTest, ReaderNotReadySendsNothing) {
    port.dsrLine = false;
    std::string reply = "previous";
    EXPECT_FALSE(link.Exchange(kFrame, reply));
    EXPECT_EQ(reply, "previous");
    EXPECT_FALSE(link.ReadReply(reply));
    EXPECT_EQ(reply, "previous");
    EXPECT_TRUE(port.written.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(elapsed(), 0.0);
}

// A port that reports no DSR line at all counts as not ready unless setAssumeReady is on. A DSR
// line that reads false overrides that setting.
TEST_F(LinkTest, LinkWithoutDsrIsNotReadyUnlessAssumed) {
    port.dsrLine = std::nullopt;
    EXPECT_FALSE(link.ReaderReady());
    link.setAssumeReady(true);
    EXPECT_TRUE(link.ReaderReady());
    port.dsrLine = false;  // a real DSR line always counts
    EXPECT_FALSE(link.ReaderReady());
}

// The pieces land at 0.1, 1.0 and 1.9 s, all inside one 2 s read. The read ends the moment the
// carriage return comes, so the whole exchange takes 1.9 s.
TEST_F(LinkTest, ReplyInPiecesIsJoined) {
    port.expect(kFrame + "\r").reply("#R_A", 0.1).reply("00", 1.0).reply("52??\r", 1.9);
    std::string reply;
    EXPECT_TRUE(link.Exchange(kFrame, reply));
    EXPECT_EQ(reply, "#R_A0052");
    EXPECT_NEAR(elapsed(), 1.9, 1e-9);
}

TEST_F(LinkTest, WholeLineMustArriveWithinTwoSecondsOfTheRead) {
    // the carriage return comes 2.1 s after the frame: the attempt fails although characters
    // keep arriving, and the late rest is flushed before the repeat
    port.expect(kFrame + "\r").reply("#R_A", 0.5).reply("0052??\r", 2.1);
    // This is the repeat, answered 0.05 s after the second frame: 2 s time-out + 1 s pause + 0.05
    // s = 3.05 s.
    port.expect(kFrame + "\r").reply(kGood);
    std::string reply;
    EXPECT_TRUE(link.Exchange(kFrame, reply));
    EXPECT_EQ(reply, "#R_A0052");
    EXPECT_NEAR(elapsed(), 3.05, 1e-9);
    EXPECT_EQ(port.bytesAvailable(), 0);
}

TEST_F(LinkTest, CharactersAfterTheCarriageReturnWaitForTheNextFlush) {
    // The line ends at the first carriage return. The 5 bytes of "#junk" stay in the port until
    // the next Exchange flushes them.
    port.expect(kFrame + "\r").reply("!\r#junk");
    std::string reply;
    EXPECT_TRUE(link.Exchange(kFrame, reply));
    EXPECT_EQ(reply, "!");
    EXPECT_EQ(port.bytesAvailable(), 5);
    port.expect(kFrame + "\r").reply(kGood);
    EXPECT_TRUE(link.Exchange(kFrame, reply));  // flushed first, so "#junk" is not taken
    EXPECT_EQ(reply, "#R_A0052");
}

// Flushing removes up to 500 waiting characters and does not wait for more: 600 arrive, 100
// remain.
TEST_F(LinkTest, FlushDiscardsAtMostFiveHundredCharacters) {
    port.arrive(std::string(600, 'x'));
    link.FlushInput();
    EXPECT_EQ(port.bytesAvailable(), 100);
    EXPECT_EQ(elapsed(), 0.0);
}

// A line of over 100000 characters is read to its end and then rejected. Reply is cleared and no
// part of the line remains in the port.
TEST_F(LinkTest, OverlongLineIsRejected) {
    port.arrive("#" + std::string(100000, 'A') + "??\r");
    std::string reply = "previous";
    EXPECT_FALSE(link.ReadReply(reply));
    EXPECT_EQ(reply, "");
    EXPECT_EQ(port.bytesAvailable(), 0);
}

// NUL, 0x80 and 0xFF inside the body must reach the reply unchanged once the checksum passes.
TEST_F(LinkTest, EightBitAndNulCharactersPassThrough) {
    const std::string body = std::string("R_A\0\x80\xFF", 6);
    port.arrive(DataLine(body));
    std::string reply;
    EXPECT_TRUE(link.ReadReply(reply));
    EXPECT_EQ(reply, "#" + body);
}

TEST_F(LinkTest, RemovedDosimeterEndsTheExchangeWithoutMessage) {
    // then() drops DSR right after the first piece at 0.1 s. The read stops there, and the 1 s
    // pause follows. The next readiness check then ends the exchange: 0.1 + 1 = 1.1 s.
    port.expect(kFrame + "\r").reply("#R_A", 0.1).then([this] { port.dsrLine = false; });
    port.arrive("0052??\r", 0.5);
    std::string reply = "previous";
    EXPECT_FALSE(link.Exchange(kFrame, reply));
    EXPECT_EQ(reply, "");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_NEAR(elapsed(), 1.1, 1e-9);  // the read stops at once; one pause, then not ready
}

TEST_F(LinkTest, ReadDoesNotYieldButPausesDo) {
    int ticks = 0;
    // This 100 ms timer counts how often events run. ReadReply must not fire it during its 2 s
    // read, while Exchange's 1 s pause lets it tick about ten times.
    host.startTimer(100, [&] { ++ticks; });
    port.expect(kFrame + "\r");
    port.expect(kFrame + "\r").reply(kGood);
    std::string reply;
    port.arrive("", 0);
    const int runsBefore = host.eventRuns;
    EXPECT_FALSE(link.ReadReply(reply));  // nothing came: a 2 s read without events
    EXPECT_EQ(host.eventRuns, runsBefore);
    EXPECT_EQ(ticks, 0);
    // but the windows repaint at least every tenth of a second
    EXPECT_GE(host.windowUpdates, 20);
    EXPECT_TRUE(link.Exchange(kFrame, reply));  // time-out, 1 s pause with events, good reply
    EXPECT_GE(ticks, 9);
}

TEST_F(LinkTest, WaitSecondsProcessesEventsUntilTimeIsUp) {
    int runs = host.eventRuns;
    // A zero wait returns without running events.
    link.WaitSeconds(0);
    EXPECT_EQ(host.eventRuns, runs);
    bool clicked = false;
    host.post(0.4, [&] { clicked = true; });
    // The callback posted at 0.4 s runs inside the wait, and the wait ends at exactly 1 s of
    // virtual time.
    link.WaitSeconds(1.0);
    EXPECT_TRUE(clicked);
    EXPECT_NEAR(elapsed(), 1.0, 1e-9);
}

// Port opening

TEST_F(LinkTest, OpensWithTheReaderLineSettings) {
    // The fixture's ComPort 1 maps to /dev/ttyS0. The port opens at 4800 baud, no parity, 8 data
    // bits and 2 stop bits, with DTR and RTS on. CmdString holds "?" after opening.
    EXPECT_EQ(devices, std::vector<std::string>{"/dev/ttyS0"});
    EXPECT_EQ(port.device, "/dev/ttyS0");
    EXPECT_EQ(port.settings.baud, 4800);
    EXPECT_EQ(port.settings.parity, Parity::None);
    EXPECT_EQ(port.settings.dataBits, 8);
    EXPECT_EQ(port.settings.stopBits, 2);
    EXPECT_TRUE(port.dtr);
    EXPECT_TRUE(port.rts);
    EXPECT_EQ(state.CmdString, "?");
    EXPECT_TRUE(host.messages.empty());
}

// ComPort n names /dev/ttyS(n-1). A PortDevice that has been set takes precedence over it, and
// opening changes neither setting.
TEST_F(LinkTest, DeviceFollowsComPortUnlessNamed) {
    state.ComPort = 4;
    EXPECT_EQ(link.deviceName(), "/dev/ttyS3");
    state.PortDevice = "/dev/ttyUSB0";
    EXPECT_EQ(link.deviceName(), "/dev/ttyUSB0");
    link.openPort();
    EXPECT_EQ(port.device, "/dev/ttyUSB0");
    EXPECT_EQ(state.ComPort, 4);  // the settings are not touched
}

// A failed open beeps once and shows the port's own error text with an empty title. After that,
// Exchange and CheckReader fail without writing, and reply keeps its old value.
TEST_F(LinkTest, PortThatCannotOpenBeepsAndLeavesReaderNotReady) {
    port.openResult = {false, "Serial port /dev/ttyS0 is in use by another program."};
    link.openPort();
    EXPECT_FALSE(link.portOpen());
    EXPECT_EQ(host.beeps, 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, port.openResult.error);
    EXPECT_EQ(host.messages[0].title, "");
    EXPECT_FALSE(link.ReaderReady());
    std::string reply = "previous";
    EXPECT_FALSE(link.Exchange(kFrame, reply));
    EXPECT_FALSE(link.CheckReader());
    EXPECT_EQ(reply, "previous");
    EXPECT_TRUE(port.written.empty());
}

TEST_F(LinkTest, RejectedLinesSayWhy) {
    // One arrival holds three lines, each rejected for its own reason: "XY" is not the checksum,
    // "#" leaves no room for one, and 5000 characters exceed the length limit.
    port.arrive("#R_A0052XY\r#\r#" + std::string(5000, 'A') + "??\r");
    std::string reply;
    ASSERT_TRUE(link.ReaderReady());
    // Clearing first leaves only the events the three reads report.
    rec.events.clear();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(link.ReadReply(reply));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"rejected: bad checksum", "rejected: too short",
                                                    "rejected: too long"}));
}

TEST_F(LinkTest, ALostConnectionIsReportedOnceAsSuchNotAsAnEmptyReader) {
    // A lost connection counts as not ready and is reported once, as one beep and one ERROR
    // message naming the device and the reason, even though ReaderReady is asked again after
    // Exchange.
    port.lose("the server closed the connection");
    EXPECT_FALSE(link.ReaderReady());
    EXPECT_EQ(link.lostReason(), "the server closed the connection");
    std::string reply;
    EXPECT_FALSE(link.Exchange(kFrame, reply));
    EXPECT_FALSE(link.ReaderReady());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The connection to the reader at /dev/ttyS0 was lost: the server closed the "
              "connection.");
    EXPECT_EQ(host.messages[0].title, "ERROR");
    EXPECT_EQ(host.beeps, 1);
    EXPECT_NE(std::find(rec.events.begin(), rec.events.end(),
                        "connection-lost: the server closed the connection"),
              rec.events.end());
    // Opened again, it is a port like any other, and a new loss is told again.
    link.openPort();
    // Reopening clears lostReason, so the second loss produces a second message.
    EXPECT_TRUE(link.ReaderReady());
    EXPECT_EQ(link.lostReason(), "");
    port.lose("Connection reset by peer");
    EXPECT_FALSE(link.ReaderReady());
    EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(LinkTest, ClosedPortIsNotReady) {
    link.closePort();
    EXPECT_FALSE(link.portOpen());
    EXPECT_FALSE(link.ReaderReady());
    link.openPort();
    EXPECT_TRUE(link.ReaderReady());
    // The count includes the open in SetUp as well as this one.
    EXPECT_EQ(port.opens, 2);
}

}  // namespace
}  // namespace comm::testing
