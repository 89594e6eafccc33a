// &Print, &FF and C&ertif. of frmConfig20.
#include <string>

#include "kel20/config20_window.h"
#include "reports/certificate.h"

namespace kel20 {

namespace {

// The first selected option of a group, counted from 1, with its caption; 0 for none.
template <size_t N>
int Selected(const std::array<core::OptionButton*, N>& options, std::string& caption) {
    // SelectedIndex gives a zero-based index, or a negative one when nothing is selected, which
    // leaves the caption untouched; for example, the third option (index 2) returns 3, and no
    // selection returns 0.
    const int i = core::SelectedIndex(options);
    if (i >= 0)
        caption = options[static_cast<size_t>(i)]->caption();
    return i + 1;
}

}  // namespace

// Marks the window busy, then disables all nine report buttons, D&efine... included, so no click
// can start anything while output is produced.
void Config20Window::lockForReport() {
    setBusy(true);
    for (core::CommandButton* b : reportButtons)
        b->setEnabled(false);
}

void Config20Window::unlockAfterReport() {
    setBusy(false);
    // Every button is enabled again except D&efine..., whose state follows the reader: it is
    // enabled with the reader empty and disabled with a dosimeter ready.
    for (core::CommandButton* b : reportButtons)
        b->setEnabled(b != &cmdDefine || !session_.ReaderReady());
}

reports::Kel20Fields Config20Window::printoutFields() const {
    reports::Kel20Fields f;
    f.unitR = optR.value();
    f.serial = txtSerial.text();
    f.version = lblVersion.caption();
    f.coefficient = txtFieldValue.text();
    f.dose = lblDose.caption();
    f.chirper.enabled = chkChirp_on.checked();
    // Made zero-based again, so this is the chirp-rate index, or -1 when no rate is selected.
    f.chirper.selected = Selected(optChrp, f.chirper.caption) - 1;
    f.doseAlarm = Selected(doseOptions, f.doseAlarmCaption);
    f.customDose = txtDoseAlarm.text();
    f.customDoseUnit = listDA.listIndex();
    f.doseRateAlarm = Selected(rateOptions, f.doseRateAlarmCaption);
    f.customDoseRate = txtDoseRateAlarm.text();
    f.customDoseRateUnit = listDRA.listIndex();
    // The error flags are the labels' visibility, which showStatus last set from the status digits
    // of an identification reply.
    for (size_t i = 0; i < statusLabels.size(); ++i)
        f.errors[i] = statusLabels[i]->visible();
    f.testResult = txtTestResult.text();
    f.displayDose = Check1.checked();
    f.buttons = {.enabled = chkButton.checked(),
                 .doseClear = chkDoseClear.checked(),
                 .setAndShow = chkDoseAlarm.checked(),
                 .showOnly = chkDoseRateAlarm.checked(),
                 .batteryTest = chkBatterytest.checked(),
                 .switchOnOff = chkSwitch.checked(),
                 .chirpOnOff = chkChirp.checked(),
                 .display = chkDisplay.checked()};
    return f;
}

void Config20Window::Print() {
    // no dosimeter read yet
    if (txtSerial.text().empty() || output_ == nullptr)
        return;
    host().beep();
    // Locked before PrintOutput and unlocked only after it returns.
    lockForReport();
    output_->PrintOutput(
        reports::Kel20Printout(printoutFields(), reports::PrintoutDateTime(host().localTime())));
    unlockAfterReport();
}

void Config20Window::FormFeed() {
    if (output_ == nullptr)
        return;
    host().beep();
    lockForReport();
    output_->PrintOutput("\f");
    unlockAfterReport();
}

void Config20Window::Certificate() {
    // a failed append leaves the window locked until the dosimeter is taken out
    if (output_ == nullptr)
        return;
    // WriteCertificate calls the lock through the callback, so the buttons are disabled only if it
    // runs that callback; they are unlocked only when it returns true.
    if (output_->WriteCertificate(reports::CertificateType::Kel20, txtSerial.text(),
                                  [this] { lockForReport(); }))
        unlockAfterReport();
}

}  // namespace kel20
