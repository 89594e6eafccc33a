// The write: the exact frames built from the controls, their order, the warnings, failures and
// the re-read that follows.
#include <gtest/gtest.h>

#include "tests/kel2030/window_fixture.h"

namespace kel2030::testing {
namespace {

// Each test starts from a read dosimeter with chirp rate 0, an empty memo, a 90-second timer and
// status 0 chosen. So the expected frames carry u0, a one-blank memo, W_O0009E3 and the S00_H1_h0
// status.
class WriteTest : public WindowTest {
  protected:
    // A dosimeter read in System mode (K C0, k 81), then the controls of the documented example.
    void SetUp() override {
        openAndInsert();
        window.optChrp0.userClick();
        window.txtMemo.setText("");
        window.txtTimerAl.setText("00:01:30");
        window.OptState_0.userClick();
    }
    // The write commands in order, each answered by its echo, then the re-read.
    void expectWrite(const std::vector<std::string>& commands) {
        // Echoing each command back as its reply acknowledges it; the write then ends with the
        // same four reads as an insertion.
        for (const std::string& c : commands)
            expectCommand(c, c);
        expectFullRead(Replies{});
    }
};

TEST_F(WriteTest, SystemModeExample) {
    // The frames go out in a fixed order: ID, work, memo, settings, alarms, dose rate, timer,
    // status.
    expectWrite({"W_IFF", "W_W0004D2", "W_M1 ", "W_u0_KC0_k81", "W_L20000C8000064", "W_U000064",
                 "W_O0009E3", "W_S00_H1_h0_F1"});
    window.Okei.click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(buttonsEnabled());
    // After a clean write no message is shown, all buttons are enabled again and Timer3 is
    // running.
    EXPECT_TRUE(window.Timer3.running());
}

TEST_F(WriteTest, StandAloneSendsOneAlarmAndEmptiesTheSecondBox) {
    // Stand Alone changes k from 81 to 80 and leaves a single alarm level in the frame.
    window.optStandAlone.userClick();
    expectWrite({"W_IFF", "W_W0004D2", "W_M1 ", "W_u0_KC0_k80", "W_L1000064", "W_U000064",
                 "W_O0009E3", "W_S00_H1_h0_F1"});
    window.Okei.click();
}

TEST_F(WriteTest, OneLevelSetSendsTheFirstBox) {
    window.txtAl_0.setText("");
    window.txtAl_1.setText("20");
    expectWrite({"W_IFF", "W_W0004D2", "W_M1 ", "W_u0_KC0_k81", "W_L1000000", "W_U000064",
                 "W_O0009E3", "W_S00_H1_h0_F1"});
    window.Okei.click();
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(WriteTest, MissingAlarmsWarnAfterTheSettingsAndBeforeTheAlarms) {
    window.txtAl_0.setText(" ");
    window.txtAl_1.setText("");
    window.txtDral.setText("  ");
    // 99 is a value the callbacks must overwrite, so an assertion that still sees it means that
    // point of the script was never reached.
    size_t atSettings = 99, atAlarms = 99;
    expectCommand("W_IFF", "W_IFF");
    expectCommand("W_W0004D2", "W_W0004D2");
    expectCommand("W_M1 ", "W_M1 ");
    expectCommand("W_u0_KC0_k81", "W_u0_KC0_k81");
    // The callbacks record how many messages had been shown at each point of the script: none by
    // the settings frame, and both warnings by the alarm frame.
    port.then([&] { atSettings = host.messages.size(); });
    expectCommand("W_L0", "W_L0");
    port.then([&] { atAlarms = host.messages.size(); });
    expectCommand("W_U000000", "W_U000000");
    expectCommand("W_O0009E3", "W_O0009E3");
    expectCommand("W_S00_H1_h0_F1", "W_S00_H1_h0_F1");
    expectFullRead(Replies{});
    window.Okei.click();
    EXPECT_EQ(atSettings, 0u);
    EXPECT_EQ(atAlarms, 2u);
}

TEST_F(WriteTest, WarningsAreErrorBoxes) {
    window.txtAl_0.setText("");
    window.txtAl_1.setText("");
    window.txtDral.setText("");
    expectWrite({"W_IFF", "W_W0004D2", "W_M1 ", "W_u0_KC0_k81", "W_L0", "W_U000000", "W_O0009E3",
                 "W_S00_H1_h0_F1"});
    window.Okei.click();
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "No Dose Alarms set");
    EXPECT_EQ(host.messages[0].title, "Error");
    EXPECT_EQ(host.messages[1].text, "No Dose Rate Alarm set");
    EXPECT_EQ(host.messages[1].title, "Error");
}

// How the reader fails the second command: refused at every attempt, or answered by an empty
// line, which the exchange takes at once but which confirms nothing.
struct Failure {
    const char* name;
    // The reader's answers to the second frame, one per attempt.
    std::vector<std::string> replies;
};

class FailedWriteTest : public WriteTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailedWriteTest, IsReportedAndTheRestStillGoes) {
    expectCommand("W_IFF", "W_IFF");
    // Every listed reply is queued for the same frame, and TearDown requires all of them to be
    // used, so the Refused case proves four attempts are made.
    for (const std::string& r : GetParam().replies)
        port.expect(framed("W_W0004D2")).reply(r);
    for (const char* c : {"W_M1 ", "W_u0_KC0_k81", "W_L20000C8000064", "W_U000064", "W_O0009E3",
                          "W_S00_H1_h0_F1"}) {
        expectCommand(c, c);
    }
    expectFullRead(Replies{});
    window.Okei.click();
    // The failure gives a single Communication Error box, yet every later frame and the re-read
    // still run and the buttons are enabled again.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Communication Error");
    EXPECT_EQ(host.messages[0].title, "ERROR");
    EXPECT_TRUE(buttonsEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FailedWriteTest,
    ::testing::Values(Failure{"Refused", std::vector<std::string>(4, "%DATA ERROR\r")},
                      Failure{"EmptyLine", {"\r"}}),
    [](const ::testing::TestParamInfo<Failure>& f) { return std::string(f.param.name); });

TEST_F(WriteTest, ValuesAtTheirLimits) {
    window.TxtID.setText("999999999");  // nine characters at most
    window.txtWork.setText("0");
    window.txtMemo.setText("  LAB 7  ");
    // 165:42:03 is the largest timer value and goes out as FFFFF7.
    window.txtTimerAl.setText("165:42:03");
    window.OptState_3.userClick();
    window.optChrp4.userClick();
    window.chkChirp_on.setValue(0);
    window.Check2.setValue(1);
    window.Check3.setValue(1);
    window.chkAlarmAck.setValue(1);
    window.chkDoseRateAlarm.setValue(1);  // clears chkDoseAlarm
    window.chkDisplay.setValue(1);
    // 999999999 becomes 3B9AC9FF, a zero work count still sends six digits, and the memo goes out
    // trimmed.
    expectWrite({"W_I3B9AC9FF", "W_W000000", "W_M1LAB 7", "W_u4_K74_k0B", "W_L20000C8000064",
                 "W_U000064", "W_OFFFFF7", "W_S03_H0_F1"});
    window.Okei.click();
}

TEST_F(WriteTest, TimerOffAndIdZero) {
    window.TxtID.setText("0");
    window.txtTimerAl.setText("00:00:00");
    window.OptState_2.userClick();
    expectWrite({"W_I0", "W_W0004D2", "W_M1 ", "W_u0_KC0_k81", "W_L20000C8000064", "W_U000064",
                 "W_O000000", "W_S02_H0_F1"});
    window.Okei.click();
}

TEST_F(WriteTest, WaitsAFifthOfASecondBeforeTheReRead) {
    double lastWrite = 0, reRead = 0;
    for (const char* c : {"W_IFF", "W_W0004D2", "W_M1 ", "W_u0_KC0_k81", "W_L20000C8000064",
                          "W_U000064", "W_O0009E3"}) {
        expectCommand(c, c);
    }
    expectCommand("W_S00_H1_h0_F1", "W_S00_H1_h0_F1");
    port.then([&] { lastWrite = host.now(); });
    // The expectation and its reply are split so the callback stamps the virtual time at which the
    // re-read frame arrives, before it is answered.
    port.expect(framed("R_C_K_k_O_G_F")).then([&] { reRead = host.now(); });
    port.reply(comm::testing::DataLine(Replies{}.settings));
    expectAck();
    const Replies r;
    expectRead("R_P_D_U_L_Q_T", r.doses);
    expectRead("R_I_S_W_V", r.ident);
    expectRead("R_u_M1", r.memo);
    window.Okei.click();
    // In virtual time, the gap from the last write to the first re-read frame must be at least 0.2
    // and under 0.3 seconds.
    EXPECT_GE(reRead - lastWrite, 0.2);
    EXPECT_LT(reRead - lastWrite, 0.3);
}

TEST_F(WriteTest, WaitsWhileAnExchangeIsBusy) {
    // A busy exchange holds the write back. The posted callback frees it 2.5 seconds later, and
    // the first frame must not go out before then.
    state.ExchangeBusy = true;
    const double clicked = host.now();
    double first = 0;
    host.post(2.5, [&] { state.ExchangeBusy = false; });
    expectCommand("W_IFF", "W_IFF");
    port.then([&] { first = host.now(); });
    for (const char* c : {"W_W0004D2", "W_M1 ", "W_u0_KC0_k81", "W_L20000C8000064", "W_U000064",
                          "W_O0009E3", "W_S00_H1_h0_F1"}) {
        expectCommand(c, c);
    }
    expectFullRead(Replies{});
    window.Okei.click();
    EXPECT_GE(first - clicked, 2.5);
}

class FactoryWriteTest : public WindowTest {
  protected:
    void SetUp() override {
        // A set factory code puts the window in factory mode, so the settings frame gains _ZS.
        state.FactoryCode = "TOLMA";
        openAndInsert();
        window.txtTimerAl.setText("00:01:30");
    }
    void type(const std::string& keys) {
        for (char c : keys) {
            // The cast keeps a char above 127 from becoming a negative key code.
            int key = static_cast<unsigned char>(c);
            window.onKeyPreview(key);
        }
    }
};

TEST_F(FactoryWriteTest, UnitsAreWrittenAndTheSerialOnlyAfterJuv) {
    for (const char* c : {"W_IFF", "W_W0004D2", "W_M1HELLO", "W_u2_KC0_k81_ZS", "W_L20000C8000064",
                          "W_U000064", "W_O0009E3", "W_S01_H0_F1"}) {
        expectCommand(c, c);
    }
    expectFullRead(Replies{});
    window.Okei.click();

    // Typing JUV in factory mode adds the serial frame, sent ahead of all the others. Choosing R
    // then makes the settings frame send K C8 with _ZR.
    type("JUV");
    window.txtSerial.setText("1234");
    window.optR.userClick();
    // The timer box is set again so the second write sends the same timer frame as the first.
    window.txtTimerAl.setText("00:01:30");
    for (const char* c : {"W_R0004D2", "W_IFF", "W_W0004D2", "W_M1HELLO", "W_u2_KC8_k81_ZR",
                          "W_L20000C8000064", "W_U000064", "W_O0009E3", "W_S01_H0_F1"}) {
        expectCommand(c, c);
    }
    expectFullRead(Replies{});
    window.Okei.click();
}

// Without a factory code, typing JUV changes nothing: there is no serial frame and no units
// suffix.
TEST_F(WriteTest, NoSerialOutsideTheFactoryEvenAfterJuv) {
    for (char c : std::string("JUV")) {
        int key = static_cast<unsigned char>(c);
        window.onKeyPreview(key);
    }
    expectWrite({"W_IFF", "W_W0004D2", "W_M1 ", "W_u0_KC0_k81", "W_L20000C8000064", "W_U000064",
                 "W_O0009E3", "W_S00_H1_h0_F1"});
    window.Okei.click();
}

}  // namespace
}  // namespace kel2030::testing
