/*
 * Runs the password check dialog. ask() either refuses at once while the password file is
 * unusable, or shows the dialog modally, and every path out sets state_.PasswordOK before
 * unloading. Enter in the text box decides, since cmdOK stays hidden. A match clicks cmdOK, whose
 * ok() checks the file problem and the password again.
 */
#include "shell/check_password_window.h"

#include "core/keys.h"
#include "shell/password_file.h"

namespace shell {

CheckPasswordWindow::CheckPasswordWindow(core::Host& host, core::SharedState& state)
    : core::Window(host, "frmCheckPassword", "Password Check", core::WindowKind::Dialog),
      state_(state) {
    txtCheckPassword.setMaxLength(kMaxLength);
    txtCheckPassword.setPasswordChar('*');
    cmdOK.setVisible(false);
    txtCheckPassword.onGotFocus = [this] {
        // With no password set, the dialog closes as soon as the box gets focus, and this counts
        // as passed.
        if (state_.Password == kNoPassword) {
            state_.PasswordOK = true;
            unload();
        }
    };
    txtCheckPassword.onKeyPress = [this](int& key) {
        key = core::UpperKey(key);
        if (key != core::kKeyEnter)
            return;
        key = 0;
        if (txtCheckPassword.text() == state_.Password) {
            cmdOK.click();
        } else {
            wrongPassword();
        }
    };
    cmdOK.onClick = [this] { ok(); };
    cmdCancel.onClick = [this] {
        state_.PasswordOK = false;
        unload();
    };
}

void CheckPasswordWindow::onLoad() {
    setCentred(true);
    txtCheckPassword.setText({});
    txtCheckPassword.focus();
}

void CheckPasswordWindow::ok() {
    // Refused even with a matching password while the file is unusable.
    if (!state_.PasswordFileProblem.empty()) {
        refuse();
        return;
    }
    if (txtCheckPassword.text() != state_.Password) {
        wrongPassword();
        return;
    }
    state_.PasswordOK = true;
    unload();
}

// Leaves the dialog open with an empty box for another attempt.
void CheckPasswordWindow::wrongPassword() {
    host().beep();
    host().message({"Illegal Password", "** ERROR **", core::Icon::Critical, core::Buttons::Ok});
    txtCheckPassword.setText({});
    state_.PasswordOK = false;
}

void CheckPasswordWindow::refuse() {
    state_.PasswordOK = false;
    host().beep();
    host().message({UnusablePasswordMessage(state_.PasswordFileProblem), "** ERROR **",
                    core::Icon::Critical, core::Buttons::Ok});
    unload();
}

bool CheckPasswordWindow::ask() {
    // Reset first, so a dialog closed without any button still reports failure.
    state_.PasswordOK = false;
    if (!state_.PasswordFileProblem.empty()) {
        refuse();
        return false;
    }
    show(true);
    unload();  // a host whose modal show returned early must not leave it open
    return state_.PasswordOK;
}

}  // namespace shell
