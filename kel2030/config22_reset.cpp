// Reset&Dose of frmConfig22.
#include "kel2030/config22_window.h"
#include "kel2030/write_frames.h"

namespace kel2030 {

// The dose with the maximum dose rate and its time, and with KLOVA typed over the service
// counter the counter too, each after the operator confirmed it; then the fields a reset clears
// are read back, also when nothing was confirmed.
void Config22Window::ResetDose() {
    if (!session_.ReaderReady())
        return;
    auto ask = [this](const std::string& question) { return confirm && confirm(question); };
    device::DoseReset what;
    what.dose = ask("Reset Dose and Max.Dose Rate?");
    if (RequestsCounterReset(txtGM.text()))
        what.serviceCounter = ask("Reset Cumulative Service Counter?");

    device::Session::Conversation conversation(session_);
    if (what.dose || what.serviceCounter)
        beginConversation();
    const std::optional<std::string> readBack = device::ResetDose(driver_, session_, what);
    // a refused reset leaves the window locked until the dosimeter is taken out
    if (!readBack)
        return;
    DecodeReply(*readBack, true);
    Timer3.setEnabled(true);
}

}  // namespace kel2030
