#include "shell/confirm_window.h"

namespace shell {

ConfirmWindow::ConfirmWindow(core::Host& host, core::SharedState& state)
    : core::Window(host, "frmConfirm", "CONFIRM", core::WindowKind::Dialog), state_(state) {
    Command1.onClick = [this] {
        state_.ConfirmResult = true;
        unload();
    };
    Command2.onClick = [this] {
        state_.ConfirmResult = false;
        unload();
    };
}

bool ConfirmWindow::ask(const std::string& question) {
    lblConfirm.setCaption(question);
    state_.ConfirmResult = false;
    show(true);
    unload();  // a host whose modal show returned early must not leave it open
    return state_.ConfirmResult;
}

}  // namespace shell
