/*
 * Runs the dialog where the operator picks a unit and enters a field value, and keeps the result
 * in the shared state. ask stores the family's scaling, clears CalibrationAccepted and shows the
 * dialog modally. The Start button checks the entry, builds CalibrationCode from the unit, the
 * value and that scaling, sets the flag and unloads. Cancel clears the flag. onLoad reselects the
 * unit from the code's first letter and refills the last value entered.
 */
#include "calibration/calibrate_window.h"

#include <string>

namespace calibration {

CalibrateWindow::CalibrateWindow(core::Host& host, core::SharedState& state)
    : core::Window(host, "frmCalibrate", "Calibrate KEL-20/30", core::WindowKind::Dialog),
      state_(state) {
    setCancelButton(&cmdClose);
    optSv.onClick = [this] { showUnit(); };
    optR.onClick = [this] { showUnit(); };
    cmdCalibrate.onClick = [this] { start(); };
    cmdClose.onClick = [this] {
        state_.CalibrationAccepted = false;
        unload();
    };
}

void CalibrateWindow::onLoad() {
    setCentred(true);
    state_.CalibrationAccepted = false;
    optSv.setValue(true);
    txtFieldValue.setText({});
    // the last accepted unit and the last value entered, accepted or not
    if (!state_.CalibrationCode.empty()) {
        // The code begins with the FieldUnit letter, so an 'R' there reselects mR/h and anything
        // else leaves Sv selected.
        if (state_.CalibrationCode.front() == static_cast<char>(FieldUnit::R))
            optR.setValue(true);
        txtFieldValue.setText(std::to_string(state_.CalibrationFieldValue));
    }
    showUnit();
    txtFieldValue.focus();
}

void CalibrateWindow::showUnit() {
    lblUnits.setCaption(std::string(UnitCaption(unit())));
}

void CalibrateWindow::start() {
    const FieldEntry entry = CheckFieldValue(txtFieldValue.text(), unit());
    // Stored even when the entry is refused, so the next opening shows it again; it is 0 when
    // nothing could be parsed.
    state_.CalibrationFieldValue = entry.value;
    if (entry.check != FieldCheck::Accepted) {
        host().beep();
        host().message({std::string(kOutOfRangeMessage), "** ERROR **", core::Icon::Critical,
                        core::Buttons::Ok});
        txtFieldValue.setText({});
        txtFieldValue.focus();
        state_.CalibrationAccepted = false;
        return;
    }
    state_.CalibrationCode = CalibrationCode(unit(), entry.value, scaling_);
    state_.CalibrationAccepted = true;
    unload();
}

bool CalibrateWindow::ask(const FieldScaling& scaling) {
    scaling_ = scaling;
    state_.CalibrationAccepted = false;
    show(true);
    unload();  // a host whose modal show returned early must not leave it open
    return state_.CalibrationAccepted;
}

}  // namespace calibration
