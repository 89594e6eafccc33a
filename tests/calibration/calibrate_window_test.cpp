/*
 * Tests the modal ask() of CalibrateWindow: the fake host runs the handler set under
 * "frmCalibrate" while the dialog is shown, and the test presses its buttons there. An accepted
 * value closes the dialog, makes ask return true and stores the field value and a code scaled for
 * the family in SharedState. A rejected entry beeps, shows an error, empties the box and keeps the
 * dialog open, while cmdClose or any other unload makes ask return false. What the box and unit
 * buttons show on reopening follows the last code and the last value entered.
 */
#include "calibration/calibrate_window.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/fake_host.h"
#include "core/shared_state.h"

namespace calibration {
namespace {

constexpr FieldScaling kKel20{1, 10};
constexpr FieldScaling kKel2030{10, 10};

class CalibrateWindowTest : public ::testing::Test {
  protected:
    // Opens the dialog and lets `user` act on it while it is shown; returns what ask returns.
    bool open(const std::function<void()>& user, const FieldScaling& scaling = kKel2030) {
        // The handler holds `user` by reference, which is valid only because ask runs the handler
        // before open returns.
        host.onModal["frmCalibrate"] = [&](core::Window&) { user(); };
        return window.ask(scaling);
    }
    // Types `text` over the box's contents and presses "&Start Calibration".
    void enter(const std::string& text) {
        window.txtFieldValue.setText("");
        window.txtFieldValue.typeText(text);
        window.cmdCalibrate.click();
    }

    core::FakeHost host;
    core::SharedState state;
    CalibrateWindow window{host, state};
};

TEST_F(CalibrateWindowTest, OpensEmptyInSvWithTheFocusInTheFieldValueBox) {
    open([&] {
        EXPECT_EQ(window.caption(), "Calibrate KEL-20/30");
        EXPECT_TRUE(window.centred());
        EXPECT_TRUE(window.optSv.value());
        EXPECT_FALSE(window.optR.value());
        EXPECT_EQ(window.lblUnits.caption(), "µSv/h");
        EXPECT_EQ(window.txtFieldValue.text(), "");
        EXPECT_TRUE(window.txtFieldValue.focusRequested());
        EXPECT_EQ(window.Frame1.caption(), "KEL Units");
        EXPECT_EQ(window.Label2.caption(), "Calibration Field:");
        window.optR.userClick();
        EXPECT_EQ(window.lblUnits.caption(), "mR/h");
        window.optSv.userClick();
        EXPECT_EQ(window.lblUnits.caption(), "µSv/h");
        EXPECT_EQ(window.cancelButton(), &window.cmdClose);  // Escape cancels
        window.cmdClose.click();
    });
    EXPECT_FALSE(window.loaded());
    EXPECT_FALSE(state.CalibrationAccepted);
}

TEST_F(CalibrateWindowTest, AnAcceptedValueBecomesTheCodeWithTheFamilysScaling) {
    // Traced: 200 µSv/h times 1 is 200 = 0xC8, and 20000 times 10 is 200000 = 0x30D40; in R, 19.6
    // is stored as 20 and coded as 20 × 10 = 200 = 0xC8.
    EXPECT_TRUE(open([&] { enter("200"); }, kKel20));
    EXPECT_FALSE(window.loaded());
    EXPECT_EQ(state.CalibrationCode, "S0000C8");
    EXPECT_EQ(state.CalibrationFieldValue, 200);

    EXPECT_TRUE(open([&] { enter("20000"); }, kKel2030));
    EXPECT_EQ(state.CalibrationCode, "S030D40");

    EXPECT_TRUE(open([&] {
        window.optR.userClick();
        enter("19.6");
    }));
    EXPECT_EQ(state.CalibrationCode, "R0000C8");
    EXPECT_EQ(state.CalibrationFieldValue, 20);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CalibrateWindowTest, ARejectedEntryIsEmptiedAndTheDialogStaysOpen) {
    const bool accepted = open([&] {
        // Below range, empty, not a number and far too large: each one gives its own beep and
        // message, four in all.
        for (const char* text : {"199", "", "abc", "1E12"}) {
            const int beeps = host.beeps;
            window.txtFieldValue.clearFocusRequest();
            enter(text);
            EXPECT_TRUE(window.loaded()) << text;
            EXPECT_EQ(host.beeps, beeps + 1) << text;
            ASSERT_FALSE(host.messages.empty());
            const core::Message& m = host.messages.back();
            EXPECT_EQ(m.text, "Calibration field value out of range");
            EXPECT_EQ(m.title, "** ERROR **");
            EXPECT_EQ(m.icon, core::Icon::Critical);
            EXPECT_EQ(window.txtFieldValue.text(), "");
            EXPECT_TRUE(window.txtFieldValue.focusRequested()) << text;
            EXPECT_FALSE(state.CalibrationAccepted);
        }
        EXPECT_TRUE(state.CalibrationCode.empty());
        enter("3000");
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(host.messages.size(), 4U);
    // With the default KEL-20/30 scaling, 3000 × 10 = 30000 = 0x7530.
    EXPECT_EQ(state.CalibrationCode, "S007530");
}

TEST_F(CalibrateWindowTest, ReopensWithTheLastValueEnteredAndTheUnitOfTheLastCode) {
    // without an earlier code the box opens empty, even after a rejected entry
    EXPECT_FALSE(open([&] {
        // 150 is rejected, yet CalibrationFieldValue still takes it.
        enter("150");
        window.cmdClose.click();
    }));
    EXPECT_EQ(state.CalibrationFieldValue, 150);
    open([&] {
        EXPECT_EQ(window.txtFieldValue.text(), "");
        window.optR.userClick();
        enter("300");
    });
    // 300 mR/h times 10 is 3000 = 0xBB8.
    EXPECT_EQ(state.CalibrationCode, "R000BB8");
    // a rejected entry and Cancel: the rejected number comes back, in the unit of the code
    EXPECT_FALSE(open([&] {
        EXPECT_TRUE(window.optR.value());
        EXPECT_EQ(window.lblUnits.caption(), "mR/h");
        EXPECT_EQ(window.txtFieldValue.text(), "300");
        window.optSv.userClick();
        // 25000 in Sv is rejected with this scaling, where 20000 was accepted, so the code stays
        // R000BB8 and the next open shows 25000 under R, the unit of that code.
        enter("25000");
        window.cmdClose.click();
    }));
    EXPECT_EQ(state.CalibrationCode, "R000BB8");
    open([&] {
        EXPECT_TRUE(window.optR.value());
        EXPECT_EQ(window.txtFieldValue.text(), "25000");
        window.cmdClose.click();
    });
}

TEST_F(CalibrateWindowTest, ClosedSomeOtherWayIsNotAccepted) {
    EXPECT_FALSE(open([&] {
        window.txtFieldValue.setText("300");
        // An unload that does not go through cmdCalibrate is not an acceptance, even with a valid
        // value in the box.
        window.unload();
    }));
    EXPECT_TRUE(state.CalibrationCode.empty());
    // a host whose modal show returns at once leaves nothing open
    EXPECT_FALSE(open([] {}));
    EXPECT_FALSE(window.loaded());
}

}  // namespace
}  // namespace calibration
