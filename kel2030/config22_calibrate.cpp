// C&alibrate of frmConfig22.
#include "kel2030/config22_window.h"
#include "kel2030/write_frames.h"

namespace kel2030 {

void Config22Window::Calibrate() {
    if (!calibration_)
        return;
    calibration::WindowSide side;
    side.lock = [this] {
        Timer3.setEnabled(false);
        lockButtons();
        // the certificate can still be written while the dosimeter is in the field
        cmdCertificate.setEnabled(true);
    };
    side.messageClosed = [this] { Timer3.setEnabled(true); };
    calibration_->run(driver_, {kCalibrationStepsSv, kCalibrationStepsR}, side);
}

}  // namespace kel2030
