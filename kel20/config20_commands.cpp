// Reset&Dose and C&alibrate of frmConfig20.
#include "kel20/config20_window.h"
#include "kel20/write_frames.h"

namespace kel20 {

// After the operator's "Yes": the dose reset, then the dose read back, shown as the dosimeter
// reports it.
void Config20Window::ResetDose() {
    if (!session_.ReaderReady())
        return;
    // Enter answers No
    if (host().message({"Reset Dose ?", "Confirm", core::Icon::None, core::Buttons::YesNo}) !=
        core::Answer::Yes)
        return;
    device::Session::Conversation conversation(session_);
    link_.beginConversation(nullptr);
    device::DoseReset what;
    what.dose = true;
    const std::optional<std::string> readBack = device::ResetDose(driver_, session_, what);
    // a refused reset leaves the window locked until the dosimeter is taken out
    if (!readBack)
        return;
    DecodeReply(*readBack);
}

void Config20Window::Calibrate() {
    if (!calibration_)
        return;
    calibration::WindowSide side;
    side.lock = [this] {
        lockButtons();
        cmdDefine.setEnabled(false);
        // the certificate can still be written while the dosimeter is in the field
        cmdCertificate.setEnabled(true);
    };
    calibration_->run(driver_, {kCalibrationStepsSv, kCalibrationStepsR}, side);
}

}  // namespace kel20
