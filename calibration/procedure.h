#pragma once

#include <functional>

#include "calibration/calib_msg_window.h"
#include "calibration/calibrate_window.h"
#include "calibration/calibration_code.h"
#include "core/host.h"
#include "core/shared_state.h"
#include "device/driver.h"
#include "device/session.h"

namespace calibration {

// What the configuration window that asked does around the calibration command.
struct WindowSide {
    // Before the command: the keep-alive stopped, the hourglass, every command button disabled
    // but the certificate button.
    std::function<void()> lock;
    // Once the message has closed (the KEL-20/30 window restarts its keep-alive).
    std::function<void()> messageClosed;
};

// How a calibration ended.
enum class Outcome {
    NoDosimeter,      // none in the reader, or taken out while the dialog was open
    PasswordRefused,  // wrong or cancelled password (the password dialog said why)
    Cancelled,        // the dialog was left without an accepted value
    Refused,          // no reply, or an error reply: the window stays locked until removal
    Calibrated,       // the command went and the message waited for the dosimeter to leave
};

// The calibrate button of both configuration windows: the password check, frmCalibrate, the
// calibration command through the family's driver and frmCalibMsg. Buttons and pointer are not
// restored here: the window's removal poll does that once the dosimeter has left the reader.
class Procedure {
  public:
    // `checkPassword` asks for the configuration password when one is set; true to go on.
    Procedure(core::Host& host, core::SharedState& state, device::Session& session,
              std::function<bool()> checkPassword);

    CalibrateWindow& calibrateWindow() { return calibrate_; }
    CalibMsgWindow& messageWindow() { return message_; }

    Outcome run(device::Driver& driver, const FieldScaling& scaling, const WindowSide& window);

  private:
    core::SharedState& state_;
    device::Session& session_;
    std::function<bool()> checkPassword_;
    CalibrateWindow calibrate_;
    CalibMsgWindow message_;
};

}  // namespace calibration
