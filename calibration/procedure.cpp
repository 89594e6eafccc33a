/*
 * Drives one calibration step by step: a dosimeter present, the password, the unit-and-field
 * dialog, presence checked again, then the driver's calibrate command inside a session
 * Conversation. A log entry follows, and finally the message window waits until the dosimeter
 * leaves. Each early return names the step that stopped it.
 */
#include "calibration/procedure.h"

#include <utility>

namespace calibration {

Procedure::Procedure(core::Host& host, core::SharedState& state, device::Session& session,
                     std::function<bool()> checkPassword)
    : state_(state),
      session_(session),
      checkPassword_(std::move(checkPassword)),
      calibrate_(host, state),
      message_(host, [&session] { return session.ReaderReady(); }) {}

Outcome Procedure::run(device::Driver& driver, const FieldScaling& scaling,
                       const WindowSide& window) {
    if (!session_.ReaderReady())
        return Outcome::NoDosimeter;
    if (!checkPassword_ || !checkPassword_())
        return Outcome::PasswordRefused;
    const bool accepted = calibrate_.ask(scaling);
    // The dosimeter may have been taken out while the dialog was open; that outcome is reported
    // even when the dialog was also cancelled.
    if (!session_.ReaderReady())
        return Outcome::NoDosimeter;
    if (!accepted)
        return Outcome::Cancelled;
    bool calibrated = false;
    {
        device::Session::Conversation conversation(session_);
        // a keep-alive already under way finishes first
        session_.waitWhileExchangeBusy();
        if (window.lock)
            window.lock();
        calibrated = driver.calibrate(session_, state_.CalibrationCode);
    }
    session_.eventLog().add(
        std::string(calibrated ? "Calibration accepted" : "Calibration refused") + " (code " +
        state_.CalibrationCode + ")");
    if (!calibrated)
        return Outcome::Refused;
    message_.showUntilRemoved();
    if (window.messageClosed)
        window.messageClosed();
    return Outcome::Calibrated;
}

}  // namespace calibration
