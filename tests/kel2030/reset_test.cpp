// Reset&Dose: the questions, the reset command built from the answers, the read-back and the
// locked window after a refused reset.
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kel2030/window_fixture.h"

namespace kel2030::testing {
namespace {

// The dose question always comes first. The counter question follows only when the counter box
// holds the word KLOVA, in any case.
constexpr const char* kDoseQuestion = "Reset Dose and Max.Dose Rate?";
constexpr const char* kCounterQuestion = "Reset Cumulative Service Counter?";
// What the dosimeter reports after a dose reset; its service counter stays at 1.5.
constexpr const char* kReadBack = "R_D000000_P000000_Q000000_G0000000F";

class ResetTest : public WindowTest {
  protected:
    void SetUp() override {
        // Answers come from the front of the queue. An empty queue answers No, so a question the
        // test did not plan for never resets anything.
        window.confirm = [this](const std::string& question) {
            questions.push_back(question);
            const bool yes = !answers.empty() && answers.front();
            if (!answers.empty())
                answers.pop_front();
            return yes;
        };
        openAndInsert();
        // the read shows dose 123 (tenths 1234), maximum dose rate 2.5 at 01:00:00
        ASSERT_EQ(window.lblDose.caption(), "123");
    }
    // The reset command must come back as its own reply. The read of D, P, Q and G then refreshes
    // the window from readBack.
    void expectReset(const std::string& command, const std::string& readBack = kReadBack) {
        expectCommand(command, command);
        expectRead("R_D_P_Q_G", readBack);
    }

    std::deque<bool> answers;
    std::vector<std::string> questions;
};

// A number in the counter box asks only the dose question, so the command has D0_P0_Q0 and F1 but
// no G. The read-back sets dose 0, rate 0.0 and time 00:00:00, and keeps the counter at 1.5.
TEST_F(ResetTest, YesToTheDoseQuestionWithANumberInTheCounterBox) {
    answers = {true};
    expectReset("W_D0_P0_Q0_F1");
    window.cmdResetDose.click();
    EXPECT_EQ(questions, std::vector<std::string>{kDoseQuestion});
    EXPECT_EQ(window.lblDose.caption(), "0");
    EXPECT_EQ(window.lblDoseRate.caption(), "0.0");
    EXPECT_EQ(window.lbltDrTime.caption(), "00:00:00");
    EXPECT_EQ(window.txtGM.text(), "1.5");
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(host.busyCursor);
    EXPECT_TRUE(window.Timer3.running());
    EXPECT_TRUE(host.messages.empty());
}

struct KlovaCase {
    const char* typed;
    std::deque<bool> answers;
    const char* command;
};

class KlovaTest : public ResetTest, public ::testing::WithParamInterface<KlovaCase> {};

// The word matches after trimming and in any case. Yes to the dose question adds D0_P0_Q0, and Yes
// to the counter question adds G0. The counter box then shows the read-back's 0.0.
TEST_P(KlovaTest, TheCounterQuestionFollowsTheDoseQuestion) {
    const KlovaCase& c = GetParam();
    window.txtGM.setText(c.typed);
    answers = c.answers;
    expectReset(c.command, "R_D0004D2_P000019_Q018B82_G00000000");
    window.cmdResetDose.click();
    EXPECT_EQ(questions, (std::vector<std::string>{kDoseQuestion, kCounterQuestion}));
    EXPECT_EQ(window.txtGM.text(), "0.0");
    EXPECT_TRUE(buttonsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Answers, KlovaTest,
                         ::testing::Values(KlovaCase{"KLOVA", {true, true}, "W_D0_P0_Q0_G0_F1"},
                                           KlovaCase{"  klova ", {false, true}, "W_G0_F1"},
                                           KlovaCase{"KlOvA", {true, true}, "W_D0_P0_Q0_G0_F1"}));

// When both answers are No, no command is sent but the values are still read. The busy history
// gains only the final false, which shows no lock was taken.
TEST_F(ResetTest, TwoCancelsWriteNothingButStillReadBack) {
    window.txtGM.setText(" Klova");
    answers = {false, false};
    const size_t busyBefore = host.busyHistory.size();
    // the dosimeter's values, unchanged
    expectRead("R_D_P_Q_G", "R_D0004D2_P000019_Q018B82_G0000000F");
    window.cmdResetDose.click();
    EXPECT_EQ(questions.size(), 2U);
    EXPECT_EQ(window.txtGM.text(), "1.5");  // the typed word gives way to the counter
    EXPECT_EQ(window.lblDose.caption(), "123");
    EXPECT_EQ(window.lbltDrTime.caption(), "01:00:00");
    // no reset, so no lock: only the read-back's restore at its end
    EXPECT_EQ(std::vector<bool>(host.busyHistory.begin() + static_cast<long>(busyBefore),
                                host.busyHistory.end()),
              std::vector<bool>{false});
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_TRUE(window.Timer3.running());
}

// How the reader fails the command: refused at every attempt, or answered by an empty line,
// which the exchange takes at once but which confirms nothing.
struct Failure {
    const char* name;
    std::vector<std::string> replies;
};

class FailedResetTest : public ResetTest, public ::testing::WithParamInterface<Failure> {};

// Four refusals and a single empty line both leave the reset unconfirmed. The window keeps dose
// 123, locks, stops Timer3 and makes no retry until the DSR line drops.
TEST_P(FailedResetTest, LeavesTheWindowLockedUntilRemoval) {
    answers = {true};
    for (const std::string& r : GetParam().replies)
        port.expect(framed("W_D0_P0_Q0_F1")).reply(r);
    window.cmdResetDose.click();
    EXPECT_TRUE(buttonsDisabled());
    EXPECT_TRUE(host.busyCursor);
    EXPECT_FALSE(window.Timer3.running());
    EXPECT_EQ(window.lblDose.caption(), "123");
    host.advance(10.0);  // no keep-alive, no retry
    EXPECT_TRUE(buttonsDisabled());
    port.dsrLine = false;
    host.advance(1.0);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(host.busyCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FailedResetTest,
    ::testing::Values(Failure{"Refused", std::vector<std::string>(4, "%DATA ERROR\r")},
                      Failure{"EmptyLine", {"\r"}}),
    [](const ::testing::TestParamInfo<Failure>& f) { return std::string(f.param.name); });

// The reset is acknowledged, but four refused reads keep the old caption and leave the window
// locked.
TEST_F(ResetTest, AFailedReadBackKeepsTheOldValues) {
    answers = {true};
    expectCommand("W_D0_P0_Q0_F1", "W_D0_P0_Q0_F1");
    for (int i = 0; i < 4; ++i)
        port.expect(framed("R_D_P_Q_G")).reply("%DATA ERROR\r");
    window.cmdResetDose.click();
    EXPECT_EQ(window.lblDose.caption(), "123");
    EXPECT_TRUE(buttonsDisabled());
    EXPECT_FALSE(window.Timer3.running());
}

// While ExchangeBusy is set the reset waits. The command goes out no earlier than 2.5 s after the
// click, when the posted task clears the flag.
TEST_F(ResetTest, TheResetWaitsForARunningKeepAlive) {
    answers = {true};
    state.ExchangeBusy = true;
    const double clicked = host.now();
    host.post(2.5, [&] { state.ExchangeBusy = false; });
    double sent = 0;
    expectCommand("W_D0_P0_Q0_F1", "W_D0_P0_Q0_F1");
    port.then([&] { sent = host.now(); });
    expectRead("R_D_P_Q_G", kReadBack);
    window.cmdResetDose.click();
    EXPECT_GE(sent - clicked, 2.5);
}

// Once removal has been seen, the button asks nothing.
TEST_F(ResetTest, NothingWithTheReaderEmpty) {
    port.dsrLine = false;
    host.advance(1.0);
    window.cmdResetDose.click();
    EXPECT_TRUE(questions.empty());
}

}  // namespace
}  // namespace kel2030::testing
