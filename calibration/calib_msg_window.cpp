#include "calibration/calib_msg_window.h"

#include <utility>

namespace calibration {

CalibMsgWindow::CalibMsgWindow(core::Host& host, std::function<bool()> readerReady)
    : core::Window(host, "frmCalibMsg", "Start Calibration", core::WindowKind::Dialog),
      readerReady_(std::move(readerReady)) {
    Timer1.onTick = [this] {
        if (!readerReady_())
            unload();
    };
}

void CalibMsgWindow::onLoad() {
    setCentred(true);
    host().beep();
    Timer1.setEnabled(true);
}

void CalibMsgWindow::showUntilRemoved() {
    show(true);
    // a host whose modal show returns at once: the wait is this window's own
    while (loaded())
        host().processEvents(kPollMs / 1000.0);
}

}  // namespace calibration
