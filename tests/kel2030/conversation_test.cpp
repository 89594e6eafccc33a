// The window's conversations with a scripted reader: insertion, read, write, keep-alive, and
// what happens when they fail or overlap.
#include <gtest/gtest.h>

#include "tests/kel2030/window_fixture.h"

namespace kel2030::testing {
namespace {

using InsertionTest = WindowTest;
using KeepAliveTest = WindowTest;

// The full insertion path. FamilyFlag 1 marks a dosimeter this window handles. Timer3 running
// means the keep-alive is armed. Every control is compared with the decoding of the default
// scripted replies.
TEST_F(InsertionTest, IdentifiesAndReadsTheWholeRecord) {
    openAndInsert();
    EXPECT_TRUE(state.DosimeterPresent);
    EXPECT_EQ(state.FamilyFlag, 1);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(host.busyCursor);
    EXPECT_TRUE(window.Timer3.running());
    EXPECT_TRUE(host.messages.empty());

    EXPECT_EQ(window.txtSerial.text(), "54321");
    EXPECT_EQ(window.lblVersion.caption(), "1V52.10295");
    EXPECT_EQ(window.txtTestResult.text(), "ABC  DEF");
    EXPECT_EQ(window.txtFieldValue.text(), "K1234");
    for (const core::Label* l : window.lblFlag)
        EXPECT_FALSE(l->visible());  // "_F00" came last
    EXPECT_TRUE(window.optSystem.value());
    EXPECT_EQ(window.chkDoseAlarm.value(), 1);
    EXPECT_EQ(window.txtTimerAl.text(), "01:00:00");
    EXPECT_EQ(window.txtGM.text(), "1.5");
    EXPECT_EQ(window.lblDoseRate.caption(), "2.5");
    EXPECT_EQ(window.lblDose.caption(), "123");
    EXPECT_EQ(window.txtDral.text(), "10");
    EXPECT_EQ(window.txtAl_0.text(), "10");
    EXPECT_EQ(window.txtAl_1.text(), "20");
    EXPECT_EQ(window.lbltDrTime.caption(), "01:00:00");
    EXPECT_EQ(window.TxtID.text(), "255");
    EXPECT_TRUE(window.OptState_1.value());
    EXPECT_EQ(window.txtWork.text(), "1234");
    EXPECT_EQ(window.lblBatt.caption(), "100");
    EXPECT_TRUE(window.optChrp2.value());
    EXPECT_EQ(window.txtMemo.text(), "HELLO");
    EXPECT_EQ(window.lblUnit_0.caption(), "µSv");
    EXPECT_EQ(window.lblUnitDR_1.caption(), "µSv/h");
    // The memo read "R_u_M1" is the last exchange of the read, so its command frame and its reply
    // are what the shared state still holds afterwards.
    EXPECT_EQ(state.CmdString, comm::Frame("R_u_M1"));
    EXPECT_EQ(state.ReplyString, "#R_u2_M1HELLO");

    // with the dosimeter in and read, the ticks only keep the clock
    host.advance(3.0);
}

// Only one "&" and one "R_A" are scripted. A second identification, started by a tick that falls
// inside the link's wait for the silent "R_A", would find nothing scripted for it.
TEST_F(InsertionTest, ATickDuringTheIdentificationStartsNoSecondOne) {
    openEmpty();
    port.expect("&\r").reply("!\r");
    port.expect(framed("R_A"));  // silence: the link waits 2 s, then 1 s with events running
    expectCommand("R_A", "R_A1V52.10295");
    expectAck();
    // Replies holds the default reply strings; its identity part answers the first read command.
    const Replies r;
    expectRead("R_R_A_F_j_C", r.identity);
    expectFullRead(r);
    // Raising DSR is how the reader shows an inserted dosimeter; the next tick of the advance
    // notices it.
    port.dsrLine = true;
    host.advance(1.0);
    EXPECT_TRUE(state.DosimeterPresent);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_TRUE(host.messages.empty());
}

// Four error replies use up the attempts of the identification read. Nothing is decoded and no
// message box appears, and DosimeterPresent stays false.
TEST_F(InsertionTest, FailedIdentificationReadIsRetriedNextTick) {
    openEmpty();
    expectDetection();
    for (int i = 0; i < 4; ++i) {
        port.expect(framed("R_R_A_F_j_C")).reply("%DOSIMETER NOT RESPONDING\r");
    }
    port.dsrLine = true;
    host.advance(1.0);
    EXPECT_FALSE(state.DosimeterPresent);
    EXPECT_EQ(window.txtSerial.text(), "");
    EXPECT_TRUE(host.messages.empty());

    // DSR is still high, so the next tick starts the whole insertion again without the line having
    // to drop first.
    expectInsertion();
    host.advance(1.0);
    EXPECT_TRUE(state.DosimeterPresent);
    EXPECT_EQ(window.txtSerial.text(), "54321");
}

// The first two reads succeed and the third fails all four attempts. The window then stays
// disabled, with a busy cursor and Timer3 stopped, until DSR goes low.
TEST_F(InsertionTest, FailedReadLocksTheWindowUntilTheDosimeterIsOut) {
    openEmpty();
    const Replies r;
    expectDetection();
    expectRead("R_R_A_F_j_C", r.identity);
    expectRead("R_C_K_k_O_G_F", r.settings);
    for (int i = 0; i < 4; ++i)
        port.expect(framed("R_P_D_U_L_Q_T")).reply("%DATA ERROR\r");
    port.dsrLine = true;
    host.advance(1.0);
    EXPECT_TRUE(buttonsDisabled());
    EXPECT_TRUE(host.busyCursor);
    EXPECT_FALSE(window.Timer3.running());
    EXPECT_TRUE(state.DosimeterPresent);
    EXPECT_EQ(window.txtTimerAl.text(), "01:00:00");  // what was decoded stays
    EXPECT_TRUE(host.messages.empty());

    host.advance(10.0);  // no retry, no keep-alive while the dosimeter stays
    EXPECT_TRUE(buttonsDisabled());

    // Text placed in the status box beforehand shows that removal clears it.
    picStatusbar2.print("%DATA ERROR");
    port.dsrLine = false;
    host.advance(1.0);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(host.busyCursor);
    EXPECT_FALSE(state.DosimeterPresent);
    // Removal also resets the shared exchange strings: the reply becomes empty and the command
    // becomes "?".
    EXPECT_EQ(picStatusbar2.text(), "");
    EXPECT_EQ(state.ReplyString, "");
    EXPECT_EQ(state.CmdString, "?");
}

// This identification reply gives FamilyFlag 0. The window unloads itself, closes the port and
// stops every timer, and the registry's fallback is called once.
TEST_F(InsertionTest, Kel20HandsOverToItsWindow) {
    openEmpty();
    port.expect("&\r").reply("!\r");
    expectCommand("R_A", "R_A1V1.070596");
    expectAck();
    int opened = 0;
    registry.setFallback([&](device::Family) {
        ++opened;
        // When the fallback runs, this window is already unloaded, so the two windows are never
        // loaded together.
        EXPECT_FALSE(window.loaded());
    });
    port.dsrLine = true;
    host.advance(1.0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(state.FamilyFlag, 0);
    EXPECT_FALSE(link.portOpen());
    EXPECT_EQ(host.runningTimers(), 0);
}

// Whatever Label9's click showed, removal leaves lstErrors hidden and clears picStatusbar1, while
// the values already read stay in their boxes.
TEST_F(InsertionTest, RemovalRestoresAndClearsTheStatusBoxes) {
    openAndInsert();
    picStatusbar1.print("&");
    window.Label9.click();
    port.dsrLine = false;
    host.advance(1.0);
    EXPECT_FALSE(state.DosimeterPresent);
    EXPECT_EQ(picStatusbar1.text(), "");
    EXPECT_FALSE(window.lstErrors.visible());
    EXPECT_EQ(window.txtMemo.text(), "HELLO");  // the last dosimeter's values stay
    host.advance(8.0);                          // Timer3 finds no dosimeter and sends nothing
    EXPECT_FALSE(state.ExchangeBusy);
}

// ---- keep-alive ------------------------------------------------------------------------------

TEST_F(KeepAliveTest, PollsEveryFourSeconds) {
    openAndInsert();
    // Switching Timer3 off and on again lines its ticks up with the 4 s advances below.
    window.Timer3.setEnabled(false);
    window.Timer3.setEnabled(true);
    bool busyDuring = false;
    // The hook runs when the reply arrives and records ExchangeBusy at that moment. The flag must
    // be set during the poll and cleared once the poll is over.
    port.expect("&\r").reply("!\r").then([&] { busyDuring = state.ExchangeBusy; });
    host.advance(4.0);
    EXPECT_TRUE(busyDuring);
    EXPECT_FALSE(state.ExchangeBusy);
    EXPECT_TRUE(buttonsEnabled());
    port.expect("&\r").reply("!\r");
    host.advance(4.0);
    EXPECT_TRUE(host.messages.empty());
}

// Four unanswered polls produce one message box, one beep and a removal request in the status box,
// yet the buttons stay usable and ExchangeBusy ends cleared.
TEST_F(KeepAliveTest, FailureMarksTheStatusBoxAndKeepsTheWindowUsable) {
    openAndInsert();
    window.Timer3.setEnabled(false);
    window.Timer3.setEnabled(true);
    // four silent attempts take 11 s; ticks that fall due meanwhile start no second poll
    for (int i = 0; i < 4; ++i)
        port.expect("&\r");
    // 4 s up to the first tick, then the 11 s the silent attempts take, with half a second to
    // spare.
    host.advance(4.0 + 11.5);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"COMMUNICATION ERROR !!"});
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(picStatusbar2.text(), "COMMUNICATION ERROR, REMOVE DOSIMETER !");
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(host.busyCursor);
    EXPECT_FALSE(state.ExchangeBusy);
    port.dsrLine = false;
    host.advance(1.0);
}

// An error reply counts as a failed attempt just as silence does. Four quick error replies end
// within 3.5 s and bring only the status text, with no message box.
TEST_F(KeepAliveTest, ErrorReplyCountsAsFailure) {
    openAndInsert();
    window.Timer3.setEnabled(false);
    window.Timer3.setEnabled(true);
    for (int i = 0; i < 4; ++i)
        port.expect("&\r").reply("%NO DOSIMETER\r");
    host.advance(4.0 + 3.5);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(picStatusbar2.text(), "COMMUNICATION ERROR, REMOVE DOSIMETER !");
    port.dsrLine = false;
    host.advance(1.0);
}

// ---- Read and Write against ExchangeBusy
// ---------------------------------------------------------

TEST_F(WindowTest, ReadWaitsWhileAnExchangeIsBusy) {
    openAndInsert();
    // An exchange already in progress must hold the Read button back; the posted callback clears
    // ExchangeBusy 3 s later.
    state.ExchangeBusy = true;
    const double clicked = host.now();
    host.post(3.0, [&] { state.ExchangeBusy = false; });
    double firstReply = 0;
    const Replies r;
    expectCommand("R_C_K_k_O_G_F", r.settings);
    port.then([&] { firstReply = host.now(); });
    expectAck();
    expectRead("R_P_D_U_L_Q_T", r.doses);
    expectRead("R_I_S_W_V", r.ident);
    expectRead("R_u_M1", r.memo);
    window.ReadKEL.click();
    // The first reply arrives at least 3 s after the click, so the read waited for the busy
    // exchange instead of overlapping it.
    EXPECT_GE(firstReply - clicked, 3.0);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_TRUE(window.Timer3.running());
}

// With the reader empty, neither Read nor Okei writes anything to the port.
TEST_F(WindowTest, ReadDoesNothingWithTheReaderEmpty) {
    openEmpty();
    window.ReadKEL.click();
    window.Okei.click();
    EXPECT_TRUE(port.written.empty());
}

// The doses reply has no "_L" field. The second alarm box is emptied before decoding and stays
// empty, while the first keeps the "3" typed into it.
TEST_F(WindowTest, ReadEmptiesTheSecondAlarmFirst) {
    Replies r;
    openAndInsert(r);
    r.doses = "R_P000019_D0004D2_U000064_Q_T";  // no "_L"
    window.txtAl_0.setText("3");
    window.txtAl_1.setText("4");
    expectFullRead(r);
    window.ReadKEL.click();
    EXPECT_EQ(window.txtAl_0.text(), "3");
    EXPECT_EQ(window.txtAl_1.text(), "");
}

}  // namespace
}  // namespace kel2030::testing
