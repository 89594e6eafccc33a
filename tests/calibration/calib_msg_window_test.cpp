/*
 * Checks that CalibMsgWindow, built with a predicate that tells whether the dosimeter is still in,
 * beeps once, shows its message centred and stays loaded until the predicate turns false, then
 * closes and leaves no timer running. It must do so both when the host's modal show runs its own
 * event loop and when that show returns at once.
 */
#include "calibration/calib_msg_window.h"

#include <gtest/gtest.h>

#include "core/fake_host.h"

namespace calibration {
namespace {

class CalibMsgWindowTest : public ::testing::Test {
  protected:
    core::FakeHost host;
    bool ready = true;
    CalibMsgWindow window{host, [this] { return ready; }};
};

TEST_F(CalibMsgWindowTest, StaysUntilTheDosimeterLeavesTheReader) {
    // The expected close times, 4.5 s giving 5.0 s here and 2.2 s giving 3.0 s below, fit a check
    // on every whole second from the start.
    host.post(4.5, [&] { ready = false; });
    const double start = host.now();
    host.onModal["frmCalibMsg"] = [&](core::Window& w) {
        EXPECT_EQ(w.caption(), "Start Calibration");
        EXPECT_TRUE(w.centred());
        EXPECT_EQ(host.beeps, 1);
        EXPECT_EQ(window.Label1.caption(), "Put KEL into the calibration field.");
        // the modal loop of the window system
        while (w.loaded())
            host.processEvents(10.0);
    };
    window.showUntilRemoved();
    EXPECT_FALSE(window.loaded());
    // closed by the first tick after the removal
    EXPECT_DOUBLE_EQ(host.now() - start, 5.0);
    EXPECT_EQ(host.runningTimers(), 0);
}

// No onModal handler is set, so the fake host's modal show returns at once and showUntilRemoved
// must run the events itself.
TEST_F(CalibMsgWindowTest, WaitsByItselfOnAHostWhoseModalShowReturnsAtOnce) {
    host.post(2.2, [&] { ready = false; });
    const double start = host.now();
    window.showUntilRemoved();
    EXPECT_FALSE(window.loaded());
    EXPECT_DOUBLE_EQ(host.now() - start, 3.0);
}

}  // namespace
}  // namespace calibration
