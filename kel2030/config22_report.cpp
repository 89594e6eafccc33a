// &Print, &FF and C&ertif. of frmConfig22.
#include <string>

#include "kel2030/config22_window.h"
#include "reports/certificate.h"

namespace kel2030 {

// Sets the window busy and disables every report button; unlockAfterReport undoes both, so each
// lock needs one matching unlock.
void Config22Window::lockForReport() {
    setBusy(true);
    for (core::CommandButton* b : reportButtons)
        b->setEnabled(false);
}

void Config22Window::unlockAfterReport() {
    setBusy(false);
    for (core::CommandButton* b : reportButtons)
        b->setEnabled(true);
}

// Reads what the controls show, not the last reply, so edits not yet written also appear in the
// printout.
reports::Kel2030Fields Config22Window::printoutFields() const {
    reports::Kel2030Fields f;
    f.unitR = optR.value();
    f.system = optSystem.value();
    f.standAlone = optStandAlone.value();
    f.serial = txtSerial.text();
    f.version = lblVersion.caption();
    f.coefficient = txtFieldValue.text();
    f.dose = lblDose.caption();
    f.doseRate = lblDoseRate.caption();
    f.doseRateTime = lbltDrTime.caption();
    f.chirper.enabled = chkChirp_on.checked();
    // With no chirp option selected, the chirper's selection and caption keep their defaults.
    if (const int i = core::SelectedIndex(optChrp); i >= 0) {
        f.chirper.selected = i;
        f.chirper.caption = optChrp[static_cast<size_t>(i)]->caption();
    }
    f.alarm1 = txtAl_0.text();
    f.alarm2 = txtAl_1.text();
    f.doseRateAlarm = txtDral.text();
    f.timerAlarm = txtTimerAl.text();
    f.serviceCounter = txtGM.text();
    // Only the visible flag labels are listed, which are those set by the last flags field
    // decoded.
    for (const core::Label* flag : lblFlag) {
        if (flag->visible())
            f.flags.push_back(flag->caption());
    }
    f.testResult = txtTestResult.text();
    f.displayDose = Check1.checked();
    f.displayId = Check3.checked();
    f.battery = lblBatt.caption();
    f.id = TxtID.text();
    f.work = txtWork.text();
    f.memo = txtMemo.text();
    f.buttons = {.enabled = chkButton.checked(),
                 .doseClear = chkDoseClear.checked(),
                 .setAndShow = chkDoseAlarm.checked(),
                 .showOnly = chkDoseRateAlarm.checked(),
                 .batteryTest = chkBatterytest.checked(),
                 .switchOnOff = chkSwitch.checked(),
                 .chirpOnOff = chkChirp.checked(),
                 .display = chkDisplay.checked(),
                 .alarmAck = chkAlarmAck.checked()};
    return f;
}

void Config22Window::Print() {
    // no dosimeter read yet
    if (txtSerial.text().empty() || output_ == nullptr)
        return;
    host().beep();
    // The report buttons stay disabled only while PrintOutput runs.
    lockForReport();
    output_->PrintOutput(
        reports::Kel2030Printout(printoutFields(), reports::PrintoutDateTime(host().localTime())));
    unlockAfterReport();
}

void Config22Window::FormFeed() {
    if (output_ == nullptr)
        return;
    host().beep();
    lockForReport();
    output_->PrintOutput("\f");
    unlockAfterReport();
}

void Config22Window::Certificate() {
    // a failed append leaves the window locked until the dosimeter is taken out
    if (output_ == nullptr)
        return;
    // The lock is passed as a callback and runs only when WriteCertificate calls it; the buttons
    // are unlocked only when it returns true.
    if (output_->WriteCertificate(reports::CertificateType::Kel2030, txtSerial.text(),
                                  [this] { lockForReport(); }))
        unlockAfterReport();
}

}  // namespace kel2030
