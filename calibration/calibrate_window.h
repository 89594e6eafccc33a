#pragma once

#include "calibration/calibration_code.h"
#include "calibration/field_value.h"
#include "core/controls.h"
#include "core/shared_state.h"
#include "core/window.h"

namespace calibration {

// frmCalibrate: the operator enters the reference field's dose rate and its unit. An accepted
// entry becomes CalibrationCode; the dialog reopens with the last unit and value.
class CalibrateWindow : public core::Window {
  public:
    CalibrateWindow(core::Host& host, core::SharedState& state);

    core::Frame Frame1{*this, "Frame1", "KEL Units"};
    core::OptionGroup unitGroup;
    core::OptionButton optSv{*this, "optSv", "Sv", unitGroup};
    core::OptionButton optR{*this, "optR", "R", unitGroup};
    core::Label Label2{*this, "Label2", "Calibration Field:"};
    core::TextBox txtFieldValue{*this, "txtFieldValue"};
    core::Label lblUnits{*this, "lblUnits", "µSv/h"};
    core::CommandButton cmdCalibrate{*this, "cmdCalibrate", "&Start Calibration"};
    core::CommandButton cmdClose{*this, "cmdClose", "&Cancel"};

    // Shows the dialog modally for a dosimeter whose family scales the field by `scaling`, and
    // returns CalibrationAccepted: False unless a value in range was started, also when the
    // dialog is closed some other way.
    bool ask(const FieldScaling& scaling);

    FieldUnit unit() const { return optR.value() ? FieldUnit::R : FieldUnit::Sv; }

  protected:
    void onLoad() override;

  private:
    void showUnit();
    void start();

    core::SharedState& state_;
    FieldScaling scaling_{10, 10};
};

}  // namespace calibration
