// Reset&Dose and C&alibrate of the KEL-20 window on a scripted reader.
#include <string>

#include <gtest/gtest.h>

#include "calibration/procedure.h"
#include "shell/check_password_window.h"
#include "tests/kel20/window_fixture.h"

namespace kel20::testing {
namespace {

// The SetUp configuration has R units and shows a dose of "123.4", so each test can tell whether
// the dose label changed.
class ResetTest : public WindowTest {
  protected:
    void SetUp() override {
        Replies r;
        r.config = "R_R001234_F00_K834_P01020103_D0001234_U1_CS0000000BB8";  // R units
        openAndInsert(r);
        ASSERT_EQ(window.lblDose.caption(), "123.4");
    }
};

// After Yes, the window sends W_D0 and then reads R_D. The label shows the dose "50" exactly as
// read back, unconverted, with "mR". The buttons are unlocked, the cursor is normal, and CmdString
// is "?".
TEST_F(ResetTest, ConfirmedResetShowsTheDoseReadBackUnconverted) {
    host.answers.push_back(core::Answer::Yes);
    expectCommand("W_D0", "W_D0");
    expectRead("R_D", "R_D0000050");
    window.cmdResetDose.click();
    ASSERT_EQ(host.messages.size(), 1u);
    const core::Message& q = host.messages[0];
    EXPECT_EQ(q.text, "Reset Dose ?");
    EXPECT_EQ(q.title, "Confirm");
    EXPECT_EQ(q.icon, core::Icon::None);
    EXPECT_EQ(q.buttons, core::Buttons::YesNo);
    EXPECT_EQ(window.lblDose.caption(), "50");  // a full read would show 5 mR
    EXPECT_EQ(window.lblUnit.caption(), "mR");
    EXPECT_TRUE(buttonsAre(true));
    EXPECT_FALSE(host.busyCursor);
    EXPECT_EQ(state.CmdString, "?");
}

// With No, nothing is sent, because no exchange is scripted, and the dose label keeps its old
// value.
TEST_F(ResetTest, NoSendsNothing) {
    host.answers.push_back(core::Answer::No);
    window.cmdResetDose.click();
    EXPECT_EQ(window.lblDose.caption(), "123.4");
    EXPECT_TRUE(buttonsAre(true));
}

// A '%' reply is retried up to four attempts, while an empty line ends the exchange on the first.
// Either way the window stays locked with the busy cursor, and unlockButtons() restores it for the
// next round of the loop.
TEST_F(ResetTest, RefusedOrEmptyResetLeavesTheWindowLocked) {
    for (const char* reply : {"%DATA ERROR\r", "\r"}) {
        host.answers.push_back(core::Answer::Yes);
        // The number of scripted replies must match the attempts the session makes for this kind
        // of reply.
        const int attempts = reply[0] == '%' ? 4 : 1;
        for (int i = 0; i < attempts; ++i)
            port.expect(framed("W_D0")).reply(reply);
        window.cmdResetDose.click();
        EXPECT_TRUE(buttonsAre(false)) << reply;
        EXPECT_TRUE(host.busyCursor);
        EXPECT_EQ(window.lblDose.caption(), "123.4");
        window.unlockButtons();
    }
}

// An "#R_D" reply with nothing after its head shows "0". A reply with another head leaves the dose
// label untouched, adds no message beyond the question, and leaves the buttons locked.
TEST_F(ResetTest, EmptyDoseReadsAsZeroAndAnotherReplyLeavesTheWindowLocked) {
    host.answers.push_back(core::Answer::Yes);
    expectCommand("W_D0", "W_D0");
    expectRead("R_D", "R_D");
    window.cmdResetDose.click();
    // "#R_D" carries its dose right after the head; an empty one reads as 0
    EXPECT_EQ(window.lblDose.caption(), "0");
    host.messages.clear();
    host.answers.push_back(core::Answer::Yes);
    expectCommand("W_D0", "W_D0");
    expectRead("R_D", "R_X");
    window.cmdResetDose.click();
    EXPECT_TRUE(host.messages.size() == 1u);  // the question; an unknown reply is ignored
    EXPECT_TRUE(buttonsAre(false));
}

// The calibration procedure is attached to the window before it opens. operate() scripts the two
// modal windows that a click on C&alibrate opens.
class CalibrateTest : public WindowTest {
  protected:
    void SetUp() override {
        state.Password = "NONE";
        state.FactoryCode = "TOLMA";
        window.setCalibration(procedure);
        openAndInsert();
    }
    void operate(const std::string& entry, bool rUnits) {
        // Fills frmCalibrate with the field value, first choosing R units if asked, and then
        // confirms it.
        host.onModal["frmCalibrate"] = [this, entry, rUnits](core::Window&) {
            if (rUnits)
                procedure.calibrateWindow().optR.userClick();
            procedure.calibrateWindow().txtFieldValue.setText(entry);
            procedure.calibrateWindow().cmdCalibrate.click();
        };
        // While frmCalibMsg is up, records whether only cmdCertificate is still enabled. It then
        // empties the reader after 2 s and pumps events until the message window unloads.
        host.onModal["frmCalibMsg"] = [this](core::Window& w) {
            lockedDuringMessage = !window.ReadKEL.enabled() && !window.cmdDefine.enabled() &&
                                  !window.cmdCalibrate.enabled() && window.cmdCertificate.enabled();
            host.post(2.0, [this] { port.dsrLine = false; });
            while (w.loaded())
                host.processEvents(10.0);
        };
    }

    // The password step is a callback that asks checkPassword when the procedure needs it.
    calibration::Procedure procedure{host, state, session, [this] { return checkPassword.ask(); }};
    shell::CheckPasswordWindow checkPassword{host, state};
    bool lockedDuringMessage = false;
};

// 200 µSv/h goes out in W_CS as hex C8. 20 mR/h is sent in tenths, so it goes out in W_CR also as
// C8, that is 200. Timer3 is stopped while the message is up, and one second after the reader
// empties, the buttons and D&efine are enabled again.
TEST_F(CalibrateTest, FieldInMicroSievertPerHourOrTenthsOfMilliRoentgen) {
    // 200 µSv/h goes as it is to a KEL-20; 20 mR/h in tenths
    operate("200", false);
    expectCommand("W_CS0000C8", "W_CS0000C8");
    window.cmdCalibrate.click();
    EXPECT_TRUE(lockedDuringMessage);
    EXPECT_FALSE(window.Timer3.running());
    host.advance(1.0);
    EXPECT_TRUE(buttonsAre(true));
    EXPECT_TRUE(window.cmdDefine.enabled());

    // Scripts the exchanges of the detection that runs once the reader is full again.
    expectInsertion();
    port.dsrLine = true;
    host.advance(1.0);
    operate("20", true);
    expectCommand("W_CR0000C8", "W_CR0000C8");
    window.cmdCalibrate.click();
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace kel20::testing
