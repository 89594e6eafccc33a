/*
 * Runs the settings dialog over the settings file. onLoad clears the boxes, loads the file and
 * copies its values into both the boxes and the shared state. Save writes the boxes back and
 * copies them into the shared state only once the write has succeeded. fileMissing_ and saved_
 * report the outcome of the last showing to the caller.
 */
#include "shell/settings_window.h"

#include "core/keys.h"
#include "shell/settings_file.h"

namespace shell {

SettingsWindow::SettingsWindow(core::Host& host, core::SharedState& state, std::string dir)
    : core::Window(host, "frmSettings", "TKV-3/80 Settings", core::WindowKind::Dialog),
      state_(state),
      dir_(std::move(dir)) {
    // Two characters, the most that ParseSettings keeps of the port line's end.
    txtCOMPort.setMaxLength(2);
    txtCOMPort.onKeyPress = [this](int& key) { core::NumberKeyFilter(this->host(), key); };
    txtPrinterName.setHint(kPrinterNameHint);
    cmdSave.onClick = [this] { save(); };
    cmdCancel.onClick = [this] { unload(); };
}

void SettingsWindow::onLoad() {
    setCentred(true);
    const bool factory = state_.factoryMode();
    setSize(kWidth, factory ? kHeightFactory : kHeightNormal);
    Frame2.setVisible(factory);
    cmdCancel.setEnabled(true);
    // Reset so that saved() speaks only for this showing.
    saved_ = false;
    // a fresh load starts with empty boxes, as the window is made anew
    txtCOMPort.setText({});
    txtPrinterName.setText({});
    txtCalCertFile.setText({});

    const SettingsLoad file = LoadSettings(dir_);
    fileMissing_ = file.status == LoadStatus::Missing;
    if (fileMissing_) {
        host().beep();
        host().message(
            {"Settings File TKV3_80.INI not found.\rEnter Settings, Save and restart "
             "program.",
             "** ERROR **", core::Icon::Critical, core::Buttons::Ok});
        // Leaves Save as the only enabled button; the shared state is not touched, as there are no
        // values to give it.
        cmdCancel.setEnabled(false);
        return;
    }
    if (file.status == LoadStatus::Unreadable) {
        // carried on with empty values, as for a file that lacks its lines
        host().beep();
        host().message({std::string("Settings File ") + kSettingsFileName +
                            " cannot be read: " + file.error + ".",
                        "** ERROR **", core::Icon::Critical, core::Buttons::Ok});
    }
    const Settings& s = file.settings;
    txtCOMPort.setText(s.portText);
    // Also done for an unreadable file, whose empty values then give port 0 and empty names.
    state_.ComPort = s.comPort;
    txtPrinterName.setText(s.printerName);
    state_.PrinterName = s.printerName;
    txtCalCertFile.setText(s.certFileName);
    state_.CertFileName = s.certFileName;
}

void SettingsWindow::save() {
    Settings s;
    s.portText = txtCOMPort.text();
    // Derived from the box with the same rounding the file's reader uses, so the state matches
    // what the next load will give.
    s.comPort = PortNumber(s.portText);
    s.printerName = txtPrinterName.text();
    s.certFileName = txtCalCertFile.text();
    const std::string error = SaveSettings(s, dir_);
    if (!error.empty()) {
        host().beep();
        host().message({"Settings File TKV3_80.INI could not be saved.\r" + error, "** ERROR **",
                        core::Icon::Critical, core::Buttons::Ok});
        return;  // the dialog stays open and the values stay as they were
    }
    // Reached only after the write succeeded, so the shared state never holds values the file
    // lacks.
    state_.ComPort = s.comPort;
    state_.PrinterName = s.printerName;
    state_.CertFileName = s.certFileName;
    saved_ = true;
    unload();
}

}  // namespace shell
