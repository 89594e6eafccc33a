/*
 * Exercises the simulated Reader at line level through SimTest's port, clock and exchange helpers.
 * It covers which lines are answered and how, DSR following the slot, the armed faults (silence,
 * error replies, bad checksums, extra bytes, split replies, scheduled removal) and which lines
 * they count, and reinsertion of a removed dosimeter. SimTest cases run on instant timing.
 * WireTest switches to virtual wire time and checks when each character becomes readable, one
 * character time at a time.
 */
#include "sim/reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/frame.h"
#include "tests/sim/sim_fixture.h"

namespace sim::testing {
namespace {

// One character takes 11 bit times at 4800 baud, about 2.29 ms.
constexpr double kChar = 11.0 / 4800.0;

struct LineCase {
    std::string sent;
    std::optional<std::string> answer;  // std::nullopt: nothing comes back
};

class ReaderLine : public SimTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReaderLine, AnswersLinkCommandsAndBadFrames) {
    reader->insert(Family::Kel2030);
    const std::optional<std::string> got = exchange(GetParam().sent);
    EXPECT_EQ(got, GetParam().answer) << GetParam().sent;
}

// Polls '&' and '?' get '!', while '!' itself and an empty line get nothing. Text that is not a
// frame gets %UNKNOWN COMMAND, a wrong or malformed checksum gets %CHECKSUM ERROR, and a correctly
// summed unknown command gets %UNKNOWN COMMAND.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReaderLine,
    ::testing::Values(LineCase{"&", "!"}, LineCase{"?", "!"}, LineCase{"!", std::nullopt},
                      LineCase{"", std::nullopt}, LineCase{"HELLO", "%UNKNOWN COMMAND"},
                      LineCase{"#R_A00", "%CHECKSUM ERROR"},
                      // the checksum is compared case-sensitively
                      LineCase{"#R_A4c", "%CHECKSUM ERROR"}, LineCase{"#", "%CHECKSUM ERROR"},
                      LineCase{"#R_A??", "%CHECKSUM ERROR"},
                      LineCase{"#R_Z" + comm::CheckSum("R_Z"), "%UNKNOWN COMMAND"}));

TEST_F(SimTest, EmptySlotAnswersPollsButNoFrames) {
    EXPECT_EQ(port.dsr(), false);
    EXPECT_EQ(exchange("&"), "!");
    // The poll is answered even with the slot empty, but a frame gets %NO DOSIMETER.
    EXPECT_EQ(command("R_A"), "%NO DOSIMETER");
}

TEST_F(SimTest, DsrFollowsTheSlotWhileThePortIsOpen) {
    EXPECT_EQ(port.dsr(), false);
    reader->insert(Family::Kel20);
    EXPECT_EQ(port.dsr(), true);
    port.close();
    // While the port is closed, DSR reads false with the dosimeter still inserted, and it comes
    // back on reopening.
    EXPECT_EQ(port.dsr(), false);
    ASSERT_TRUE(port.open().ok);
    EXPECT_EQ(port.dsr(), true);
    reader->remove();
    EXPECT_EQ(port.dsr(), false);
}

TEST_F(SimTest, AcknowledgementAndEveryLineAreLogged) {
    reader->insert(Family::Kel2030);
    exchange("&");
    command("R_A");
    port.write("!\r");
    EXPECT_EQ(reader->received(), (std::vector<std::string>{"&", "#R_A4C", "!"}));
    // The trailing "!" is logged but answered with nothing, so no byte is left to read.
    EXPECT_EQ(port.bytesAvailable(), 0);
}

TEST_F(SimTest, SilenceSkipsTheNextFramesButNotThePolls) {
    reader->insert(Family::Kel2030);
    // By default, silence counts only frames, so the poll below is answered and does not use up a
    // count.
    reader->silence(2);
    EXPECT_EQ(exchange("&"), "!");
    EXPECT_EQ(exchange(comm::Frame("R_A")), std::nullopt);
    EXPECT_EQ(exchange(comm::Frame("R_A")), std::nullopt);
    EXPECT_EQ(command("R_A").substr(0, 4), "#R_A");
}

TEST_F(SimTest, SilenceOnAllLinesTakesThePollsToo) {
    reader->insert(Family::Kel2030);
    // Lines::All makes polls count too: three lines go unanswered and the fourth gets '!'.
    reader->silence(3, Lines::All);
    EXPECT_EQ(exchange("&"), std::nullopt);
    EXPECT_EQ(exchange("?"), std::nullopt);
    EXPECT_EQ(exchange("?"), std::nullopt);
    EXPECT_EQ(exchange("?"), "!");
}

TEST_F(SimTest, ErrorRepliesThenTheRealAnswer) {
    reader->insert(Family::Kel2030);
    reader->errorReplies(2);
    EXPECT_EQ(command("R_A"), "%DOSIMETER NOT RESPONDING");
    EXPECT_EQ(command("R_A"), "%DOSIMETER NOT RESPONDING");
    EXPECT_EQ(command("R_A").substr(0, 4), "#R_A");
}

TEST_F(SimTest, BadChecksumHitsOnlyFrameReplies) {
    reader->insert(Family::Kel2030);
    reader->badChecksums(1, Lines::All);
    EXPECT_EQ(exchange("&"), "!");  // "!" carries no checksum and leaves the fault armed
    const std::optional<std::string> bad = exchange(comm::Frame("R_A"));
    ASSERT_TRUE(bad);
    std::string reply;
    // The armed fault lands on the frame's reply, which CheckReplyLine reports as a bad checksum;
    // the next reply is clean.
    EXPECT_EQ(comm::CheckReplyLine(*bad, reply), comm::ReplyCheck::BadChecksum) << *bad;
    EXPECT_EQ(command("R_A").substr(0, 4), "#R_A");
}

TEST_F(SimTest, ExtraBytesWaitAfterTheCarriageReturn) {
    reader->insert(Family::Kel2030);
    reader->extraBytes(1, "\nXY");
    EXPECT_EQ(exchange("&"), "!");
    EXPECT_EQ(port.bytesAvailable(), 0);  // polls are not hit
    // the frame is hit
    std::string reply = command("R_A");
    EXPECT_EQ(reply.substr(0, 4), "#R_A");
    // The three surplus bytes, '\n', 'X' and 'Y', stay readable after the reply's CR.
    EXPECT_EQ(port.bytesAvailable(), 3);
    EXPECT_EQ(port.readChar(), '\n');
}

TEST_F(SimTest, RemovalAfterTwoAnswersComesOnceTheSecondIsSent) {
    reader->insert(Family::Kel2030);
    reader->removeAfter(2);
    EXPECT_EQ(command("R_A").substr(0, 4), "#R_A");
    port.write("!\r");  // not an answered line
    EXPECT_TRUE(port.dsr().value());
    EXPECT_EQ(command("R_R_A_F_j_C").substr(0, 4), "#R_R");
    EXPECT_TRUE(port.dsr().value());  // the answer can still be read
    // The removal takes effect once the clock moves past the sent answer.
    clock.advance(0.001);
    EXPECT_FALSE(port.dsr().value());
    EXPECT_FALSE(reader->present());
}

TEST_F(SimTest, RemovalAfterZeroIsAtOnce) {
    reader->insert(Family::Kel2030);
    reader->removeAfter(0);
    // A count of zero removes the dosimeter the moment it is armed.
    EXPECT_FALSE(port.dsr().value());
}

TEST_F(SimTest, RemovalCountsSilencedLines) {
    reader->insert(Family::Kel2030);
    reader->silence(1);
    reader->removeAfter(1);
    // The silenced frame counts as the one line, so DSR drops even though no answer came.
    EXPECT_EQ(exchange(comm::Frame("R_A"), 0.5), std::nullopt);
    EXPECT_FALSE(port.dsr().value());
    EXPECT_EQ(command("R_A"), "%NO DOSIMETER");
}

TEST_F(SimTest, TheDosimeterTakenOutGoesBackInAsItLeft) {
    // Nothing has been taken out yet, so there is nothing to put back.
    EXPECT_FALSE(reader->reinsert());
    reader->insert(Family::Kel2030);
    command("W_D0_P0_Q0_F1");
    reader->removeAfter(1);  // a removal fault counts as taking it out
    command("R_A");
    clock.advance(0.001);
    ASSERT_FALSE(reader->present());
    EXPECT_TRUE(reader->canReinsert());
    EXPECT_TRUE(reader->reinsert());
    EXPECT_FALSE(reader->reinsert());  // the slot is taken
    // The dose written before removal survives reinsertion.
    EXPECT_EQ(Field(command("R_D_P_Q_G"), "_D", 6), "000000");
}

TEST_F(SimTest, ClearedFaultsDoNothing) {
    reader->insert(Family::Kel2030);
    reader->silence(1);
    reader->errorReplies(1);
    reader->removeAfter(1);
    // All three armed faults are disarmed together.
    reader->clearFaults();
    EXPECT_EQ(command("R_A").substr(0, 4), "#R_A");
    EXPECT_TRUE(port.dsr().value());
}

// Virtual wire time from here on.
class WireTest : public SimTest {
  protected:
    // Switches to wire timing with a 5 ms turn-around.
    void SetUp() override { reader->setTiming(Timing::Wire(0.005)); }

    // Every character of the next line with the time it became readable.
    std::vector<std::pair<char, double>> arrivals(double timeout = 2.0) {
        // Each character is stamped with clock.now() as it is read. waitForInput moves the virtual
        // clock to the next arrival, so the stamp is the time the character became readable.
        std::vector<std::pair<char, double>> got;
        const double start = clock.now();
        while (clock.now() - start < timeout) {
            if (port.bytesAvailable() <= 0) {
                port.waitForInput(timeout - (clock.now() - start));
                continue;
            }
            const int c = port.readChar();
            got.emplace_back(static_cast<char>(c), clock.now());
            if (c == '\r')
                break;
        }
        return got;
    }
};

struct TimingCase {
    Family family;
    const char* command;
    double turnaround;
};

class ExchangeTime : public WireTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ExchangeTime, MatchesTheWireFormula) {
    const TimingCase& c = GetParam();
    reader->setTiming(Timing::Wire(c.turnaround));
    reader->insert(c.family);
    const std::string frame = comm::Frame(c.command);
    const double t0 = clock.now();
    port.write(frame + "\r");
    const std::optional<std::string> l = line();
    ASSERT_TRUE(l);
    EXPECT_NEAR(clock.now() - t0, reader->timing().exchangeSeconds(frame.size(), l->size()), 1e-9);
    EXPECT_NEAR(clock.now() - t0,
                static_cast<double>(frame.size() + l->size() + 2) * kChar + c.turnaround, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Commands, ExchangeTime,
                         ::testing::Values(TimingCase{Family::Kel2030, "R_A", 0.005},
                                           TimingCase{Family::Kel2030, "R_P_D_U_L_Q_T", 0.005},
                                           TimingCase{Family::Kel2232, "R_u_M1", 0.05},
                                           TimingCase{Family::Kel20, "R_R_K_P_D_U_C", 0.0},
                                           TimingCase{Family::Kel20, "W_P01030102_K5E3", 0.02}));

TEST_F(WireTest, CharactersArriveOneCharacterTimeApart) {
    reader->insert(Family::Kel2030);
    const double t0 = clock.now();
    port.write("&\r");
    // the reply's first character is readable after the command, the turn-around and itself
    const double first = t0 + 3 * kChar + 0.005;
    clock.sleepUntil(first - 1e-6);
    EXPECT_EQ(port.bytesAvailable(), 0);
    clock.sleepUntil(first);
    // From then on, one more character becomes readable per character time.
    EXPECT_EQ(port.bytesAvailable(), 1);
    clock.sleepUntil(first + kChar);
    EXPECT_EQ(port.bytesAvailable(), 2);
}

TEST_F(WireTest, AWaitEndsWhenTheLineFallsIdleOrFourteenCharactersWait) {
    reader->insert(Family::Kel2030);
    const double t0 = clock.now();
    port.write("&\r");
    // "!" and CR form one burst: the wait ends with the burst, not after its first character
    EXPECT_TRUE(port.waitForInput(1.0));
    // Two characters of "&\r" out and two of "!\r" back make 4 character times, plus the
    // turn-around.
    EXPECT_NEAR(clock.now() - t0, 4 * kChar + 0.005, 1e-9);
    EXPECT_EQ(port.bytesAvailable(), 2);
    // Drains the reply so the next wait starts on an empty buffer.
    while (port.readChar() >= 0) {
    }
    const std::string frame = comm::Frame("R_P_D_U_L_Q_T");
    const double t1 = clock.now();
    port.write(frame + "\r");
    // a long reply wakes the program every fourteen characters, like a receive FIFO
    EXPECT_TRUE(port.waitForInput(1.0));
    // The frame and its CR go out, then fourteen reply characters arrive before the wait ends.
    EXPECT_NEAR(clock.now() - t1, static_cast<double>(frame.size() + 1 + 14) * kChar + 0.005, 1e-9);
    EXPECT_EQ(port.bytesAvailable(), 14);
}

TEST_F(WireTest, BackToBackCommandsQueueOnTheLine) {
    reader->insert(Family::Kel2030);
    const double t0 = clock.now();
    port.write("&\r&\r");
    // the second reply follows the first on the reader's line without a pause, so both
    // arrive in one burst
    EXPECT_EQ(line(), "!");
    // The reader answers the first "&" as soon as its CR is in, while the second is still
    // arriving. The four reply characters therefore end 2 + 4 character times after t0, plus one
    // turn-around.
    EXPECT_NEAR(clock.now() - t0, 6 * kChar + 0.005, 1e-9);
    EXPECT_EQ(line(), "!");
    // The second reply was in the same burst, so reading it takes no further time.
    EXPECT_NEAR(clock.now() - t0, 6 * kChar + 0.005, 1e-9);
}

TEST_F(WireTest, WaitingForNothingRunsOutTheTime) {
    reader->insert(Family::Kel2030);
    const double t0 = clock.now();
    EXPECT_FALSE(port.waitForInput(2.0));
    // With nothing sent, the wait runs out its full time-out.
    EXPECT_DOUBLE_EQ(clock.now() - t0, 2.0);
}

TEST_F(WireTest, SplitReplyComesInPiecesWithGaps) {
    reader->insert(Family::Kel2030);
    reader->splitReplies(1, 4, 0.1);
    const std::string frame = comm::Frame("R_A");
    const double t0 = clock.now();
    port.write(frame + "\r");
    const auto got = arrivals();
    ASSERT_FALSE(got.empty());
    ASSERT_EQ(got.back().first, '\r');
    const double begin = t0 + static_cast<double>(frame.size() + 1) * kChar + 0.005;
    // each piece becomes readable when its last character has arrived and the line falls idle
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::size_t piece = i / 4;
        const std::size_t pieceEnd = std::min((piece + 1) * 4, got.size());
        const double expected =
            begin + static_cast<double>(pieceEnd) * kChar + static_cast<double>(piece) * 0.1;
        EXPECT_NEAR(got[i].second, expected, 1e-9) << "character " << i;
    }
    // the next reply is whole again
    const double t1 = clock.now();
    port.write(frame + "\r");
    const std::optional<std::string> l = line();
    ASSERT_TRUE(l);
    EXPECT_NEAR(clock.now() - t1, reader->timing().exchangeSeconds(frame.size(), l->size()), 1e-9);
}

TEST_F(WireTest, RemovalDuringTheReplyCutsItAndDropsDsrThen) {
    reader->insert(Family::Kel2030);
    const std::string frame = comm::Frame("R_A");
    port.write(frame + "\r");
    const std::optional<std::string> whole = line();
    ASSERT_TRUE(whole);

    reader->removeDuringReply();
    const double t0 = clock.now();
    port.write(frame + "\r");
    std::string got;
    // Reads until DSR drops, waiting whenever nothing is readable.
    while (port.dsr().value()) {
        if (port.bytesAvailable() > 0) {
            got += static_cast<char>(port.readChar());
        } else {
            port.waitForInput(2.0);
        }
    }
    // The cut keeps half the line rounded up: a 9-character line keeps 5.
    const std::size_t half = (whole->size() + 1) / 2;
    EXPECT_EQ(got, whole->substr(0, half));
    // the wait ended with the removal, when the next character would have been complete
    EXPECT_NEAR(clock.now() - t0, static_cast<double>(frame.size() + 1 + half + 1) * kChar + 0.005,
                1e-9);
    EXPECT_FALSE(reader->present());
}

TEST_F(WireTest, WaitEndsWhenTheDosimeterIsRemovedOnSchedule) {
    reader->insert(Family::Kel2030);
    reader->silence(1);
    reader->removeAfter(1);
    const std::string frame = comm::Frame("R_A");
    const double t0 = clock.now();
    port.write(frame + "\r");
    // no answer comes; the wait ends on DSR, long before its time-out
    EXPECT_FALSE(port.waitForInput(2.0));
    // DSR drops one character time after the frame's CR has arrived, with no turn-around added.
    EXPECT_NEAR(clock.now() - t0, static_cast<double>(frame.size() + 2) * kChar, 1e-9);
    EXPECT_FALSE(port.dsr().value());
}

TEST_F(SimTest, InstantTimingTakesNoTime) {
    reader->insert(Family::Kel2030);
    const double t0 = clock.now();
    port.write(comm::Frame("R_P_D_U_L_Q_T") + "\r");
    EXPECT_GT(port.bytesAvailable(), 20);
    EXPECT_TRUE(line().has_value());
    // Under instant timing, the whole reply is readable at once and the clock has not moved.
    EXPECT_DOUBLE_EQ(clock.now(), t0);
}

TEST_F(SimTest, SplitRepliesTakeTheirGapsEvenWithoutWireTime) {
    reader->insert(Family::Kel2030);
    reader->splitReplies(1, 5, 0.25);
    const double t0 = clock.now();
    port.write("&\r");
    EXPECT_EQ(port.bytesAvailable(), 2);  // polls are not hit
    EXPECT_EQ(line(), "!");
    command("R_A");
    // The 0.25 s gap applies even without wire time. The poll before it left the split armed for
    // the frame.
    EXPECT_GT(clock.now() - t0, 0.25);
}

}  // namespace
}  // namespace sim::testing
