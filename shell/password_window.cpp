/*
 * Drives the change-password dialog through step_: 0 while the current password is checked, 1
 * while a new one is typed, 2 while it is retyped. Enter in either box, or the visible cmdEnter,
 * advances the step. A matching retype enables and clicks the hidden cmdOK, whose ok() writes the
 * file and only then updates state_.Password. onLoad resets the step, the first entry and the
 * boxes each time the dialog is shown.
 */
#include "shell/password_window.h"

#include "core/keys.h"
#include "shell/password_file.h"

namespace shell {

namespace {
// Every error of this dialog shares this beep and a critical box titled "** ERROR **".
void ShowError(core::Host& host, const std::string& text) {
    host.beep();
    host.message({text, "** ERROR **", core::Icon::Critical, core::Buttons::Ok});
}
}  // namespace

PasswordWindow::PasswordWindow(core::Host& host, core::SharedState& state, std::string dir)
    : core::Window(host, "frmpassword", "Change Password", core::WindowKind::Dialog),
      state_(state),
      dir_(std::move(dir)) {
    txtPassword.setMaxLength(kMaxLength);
    txtNew.setMaxLength(kMaxLength);
    txtNew.setPasswordChar('*');
    cmdOK.setVisible(false);

    txtPassword.onGotFocus = [this] {
        if (state_.Password != kNoPassword)
            return;
        // no password set: straight on to the new one
        txtPassword.setText(kNoPassword);
        // The reserved word is shown in clear, and txtPassword still holds it for ok()'s
        // comparison.
        txtPassword.setPasswordChar(0);
        showNewEntry();
    };
    txtPassword.onKeyPress = [this](int& key) {
        key = core::UpperKey(key);
        if (key != core::kKeyEnter)
            return;
        key = 0;
        currentEntered();
    };
    txtNew.onKeyPress = [this](int& key) {
        key = core::UpperKey(key);
        if (key != core::kKeyEnter)
            return;
        key = 0;
        newEntered();
    };
    cmdOK.onClick = [this] { ok(); };
    cmdEnter.onClick = [this] { enter(); };
    cmdCancel.onClick = [this] { unload(); };
    setCancelButton(&cmdCancel);
}

void PasswordWindow::onLoad() {
    setCentred(true);
    step_ = 0;
    firstEntry_.clear();
    txtPassword.setText({});
    txtPassword.setPasswordChar('*');
    txtNew.setText({});
    lblNew.setCaption("New Password :");
    lblNew.setVisible(false);
    txtNew.setVisible(false);
    cmdOK.setEnabled(false);
    txtPassword.focus();
}

void PasswordWindow::showNewEntry() {
    lblNew.setVisible(true);
    txtNew.setVisible(true);
    step_ = 1;
    txtPassword.clearFocusRequest();
    txtNew.focus();
}

void PasswordWindow::enter() {
    if (step_ == 0) {
        currentEntered();
    } else {
        newEntered();
    }
    // The typing goes on in the box of the step now reached.
    if (loaded())
        (step_ == 0 ? txtPassword : txtNew).focus();
}

void PasswordWindow::currentEntered() {
    if (txtPassword.text() != state_.Password) {
        // A wrong current password clears the box and stays at step 0.
        ShowError(host(), "Illegal Password");
        txtPassword.setText({});
        return;
    }
    txtPassword.setText(state_.Password);
    showNewEntry();
}

void PasswordWindow::newEntered() {
    if (step_ == 1) {
        firstEntry_ = txtNew.text();
        txtNew.setText({});
        lblNew.setCaption("Verify Password:");
        step_ = 2;
    } else if (step_ == 2) {
        if (txtNew.text() != firstEntry_) {
            ShowError(host(), "Password error, enter new password again");
            txtNew.setText({});
            lblNew.setCaption("New Password:");
            firstEntry_.clear();
            step_ = 1;
            return;
        }
        // cmdOK starts disabled by onLoad, so it is enabled just before it is clicked.
        cmdOK.setEnabled(true);
        cmdOK.click();
    }
}

void PasswordWindow::ok() {
    if (!state_.PasswordFileProblem.empty()) {
        // the file may hold a password that only cannot be read: never written over
        ShowError(host(), UnusablePasswordMessage(state_.PasswordFileProblem));
        unload();
        return;
    }
    // A current box that no longer matches makes OK do nothing.
    if (txtPassword.text() != state_.Password)
        return;
    // An empty new password, typed twice, stores the reserved word, meaning no password.
    const std::string password = txtNew.text().empty() ? kNoPassword : txtNew.text();
    const std::string error = WritePasswordFile(password, dir_);
    if (!error.empty()) {
        ShowError(host(), "Password File TKV3_80P.INI could not be saved.\r" + error);
        return;  // the old password stays, and the dialog stays open for another try
    }
    // Shared state changes only after the write succeeded, so memory and file agree.
    state_.Password = password;
    unload();
}

}  // namespace shell
