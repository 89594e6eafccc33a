// C&alibrate of the KEL-20/30 window on a scripted reader: the password check, the dialog, the
// command and the message that waits for the dosimeter to leave the reader.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "calibration/procedure.h"
#include "shell/check_password_window.h"
#include "tests/kel2030/window_fixture.h"

namespace kel2030::testing {
namespace {

// Each test starts with the password "NONE" and the factory code set, hands the procedure to the
// window and opens it with a dosimeter inserted. Tests that need the password dialog overwrite
// state.Password before they click.
class CalibrateTest : public WindowTest {
  protected:
    void SetUp() override {
        state.Password = "NONE";
        state.FactoryCode = "TOLMA";
        window.setCalibration(procedure);
        openAndInsert();
    }
    // frmCalibrate takes `entry` in `unit`; frmCalibMsg stays until the dosimeter is taken out
    // `removedAfter` seconds after it opened.
    void operate(const std::string& entry, bool rUnits = false, double removedAfter = 3.0) {
        // Each handler runs when the dialog with that name opens modally. This one can select R
        // units first, then types the entry and presses Calibrate.
        host.onModal["frmCalibrate"] = [this, entry, rUnits](core::Window&) {
            if (rUnits)
                procedure.calibrateWindow().optR.userClick();
            procedure.calibrateWindow().txtFieldValue.setText(entry);
            procedure.calibrateWindow().cmdCalibrate.click();
        };
        // While the message is up, this records the window state and drops DSR after
        // `removedAfter`. It then pumps events until the message window unloads itself.
        host.onModal["frmCalibMsg"] = [this, removedAfter](core::Window& w) {
            // what the window shows while the dosimeter is in the field
            lockedDuringMessage = buttonsLockedButCertificate();
            keepAliveDuringMessage = window.Timer3.running();
            host.post(removedAfter, [this] { port.dsrLine = false; });
            while (w.loaded())
                host.processEvents(10.0);
        };
    }
    // True only when all seven listed buttons are disabled while Certificate stays enabled and the
    // busy cursor shows.
    bool buttonsLockedButCertificate() const {
        for (const core::CommandButton* b :
             {&window.ReadKEL, &window.Okei, &window.Cancel, &window.cmdPrint, &window.cmdFF,
              &window.cmdCalibrate, &window.cmdResetDose}) {
            if (b->enabled())
                return false;
        }
        return window.cmdCertificate.enabled() && host.busyCursor;
    }
    // Counts every time the named window was shown, so a dialog opened twice gives 2.
    int shown(const std::string& name) const {
        return static_cast<int>(
            std::count(host.shownWindows.begin(), host.shownWindows.end(), name));
    }

    bool passwordAsked = false;
    // The callback records that the password was asked, then defers to the password window. That
    // window is declared later, which works because the lambda reads it only when called.
    calibration::Procedure procedure{host, state, session, [this] {
                                         passwordAsked = true;
                                         return checkPassword.ask();
                                     }};
    shell::CheckPasswordWindow checkPassword{host, state};
    bool lockedDuringMessage = false;
    // Starts true, so it reads false only if the message handler ran and found Timer3 stopped.
    bool keepAliveDuringMessage = true;
};

// The entry goes out as six hex digits of ten times its value, 20000 giving 200000 = 030D40. The
// reply echoes the command, and the stored code drops the leading "W_C".
TEST_F(CalibrateTest, CommandThenMessageUntilTheDosimeterIsTakenOut) {
    operate("20000");
    expectCommand("W_CS030D40", "W_CS030D40");
    window.cmdCalibrate.click();
    EXPECT_EQ(state.CalibrationCode, "S030D40");
    EXPECT_EQ(shown("frmCalibMsg"), 1);
    EXPECT_TRUE(lockedDuringMessage);
    EXPECT_FALSE(keepAliveDuringMessage);
    EXPECT_FALSE(procedure.messageWindow().loaded());
    EXPECT_TRUE(window.Timer3.running());  // this window restarts its keep-alive
    // the removal poll restores the window within a tick
    host.advance(1.0);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(host.busyCursor);
    EXPECT_FALSE(state.DosimeterPresent);
    EXPECT_TRUE(host.messages.empty());
}

// With R selected, "20" becomes 200 = 0000C8, sent behind CR instead of CS.
TEST_F(CalibrateTest, MilliRoentgenPerHourInTenths) {
    operate("20", true);
    expectCommand("W_CR0000C8", "W_CR0000C8");
    window.cmdCalibrate.click();
    EXPECT_EQ(shown("frmCalibMsg"), 1);
}

// How the reader fails the command: refused at every attempt, or answered by an empty line,
// which the exchange takes at once but which confirms nothing.
struct Failure {
    const char* name;
    std::vector<std::string> replies;
};

class FailedCalibrateTest : public CalibrateTest, public ::testing::WithParamInterface<Failure> {};

// "3000" becomes 30000 = 007530. Each reply answers one send of that frame, so the refused case
// expects four attempts.
TEST_P(FailedCalibrateTest, ShowsNoMessageAndLeavesTheWindowLocked) {
    operate("3000");
    for (const std::string& r : GetParam().replies)
        port.expect(framed("W_CS007530")).reply(r);
    window.cmdCalibrate.click();
    EXPECT_EQ(shown("frmCalibMsg"), 0);
    EXPECT_TRUE(buttonsLockedButCertificate());
    EXPECT_FALSE(window.Timer3.running());
    // A failed command keeps the window locked through ten seconds; only the dosimeter leaving
    // unlocks it, within one tick.
    host.advance(10.0);
    EXPECT_TRUE(buttonsLockedButCertificate());
    port.dsrLine = false;
    host.advance(1.0);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(host.busyCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FailedCalibrateTest,
    ::testing::Values(Failure{"Refused", std::vector<std::string>(4, "%DATA ERROR\r")},
                      Failure{"EmptyLine", {"\r"}}),
    [](const ::testing::TestParamInfo<Failure>& f) { return std::string(f.param.name); });

// A wrong password followed by Cancel gives "Illegal Password". The unchanged write count proves
// no byte reached the port.
TEST_F(CalibrateTest, AWrongPasswordStopsBeforeAnythingIsSent) {
    state.Password = "SECRET";
    host.onModal["frmCheckPassword"] = [this](core::Window&) {
        checkPassword.txtCheckPassword.typeText("wrong\r");
        checkPassword.cmdCancel.click();
    };
    const size_t written = port.written.size();
    window.cmdCalibrate.click();
    EXPECT_TRUE(passwordAsked);
    EXPECT_EQ(host.messages.at(0).text, "Illegal Password");
    EXPECT_EQ(shown("frmCalibrate"), 0);
    EXPECT_EQ(port.written.size(), written);
    EXPECT_TRUE(buttonsEnabled());
}

TEST_F(CalibrateTest, TheRightPasswordGoesOn) {
    state.Password = "SECRET";
    host.onModal["frmCheckPassword"] = [this](core::Window&) {
        checkPassword.txtCheckPassword.typeText("secret\r");
    };
    operate("200");
    expectCommand("W_CS0007D0", "W_CS0007D0");
    window.cmdCalibrate.click();
    EXPECT_EQ(shown("frmCalibMsg"), 1);
}

// The first pass closes the dialog unused. The second removes the dosimeter before pressing
// Calibrate, so the code is recorded but no message follows.
TEST_F(CalibrateTest, CancelledOrRemovedWhileTheDialogIsOpenSendsNothing) {
    host.onModal["frmCalibrate"] = [this](core::Window&) {
        procedure.calibrateWindow().cmdClose.click();
    };
    window.cmdCalibrate.click();
    host.onModal["frmCalibrate"] = [this](core::Window&) {
        procedure.calibrateWindow().txtFieldValue.setText("3000");
        port.dsrLine = false;
        procedure.calibrateWindow().cmdCalibrate.click();
    };
    window.cmdCalibrate.click();
    EXPECT_EQ(shown("frmCalibrate"), 2);
    EXPECT_EQ(state.CalibrationCode, "S007530");  // accepted, but the dosimeter had gone
    EXPECT_EQ(shown("frmCalibMsg"), 0);
    EXPECT_TRUE(buttonsEnabled());
}

// ExchangeBusy stands for a keep-alive exchange in progress and is cleared two seconds later. The
// port callback stamps the moment the command went out.
TEST_F(CalibrateTest, TheCommandWaitsForARunningKeepAlive) {
    operate("3000");
    state.ExchangeBusy = true;
    const double clicked = host.now();
    host.post(2.0, [&] { state.ExchangeBusy = false; });
    double sent = 0;
    expectCommand("W_CS007530", "W_CS007530");
    port.then([&] { sent = host.now(); });
    window.cmdCalibrate.click();
    EXPECT_GE(sent - clicked, 2.0);
}

}  // namespace
}  // namespace kel2030::testing
