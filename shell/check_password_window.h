#pragma once

#include "core/controls.h"
#include "core/shared_state.h"
#include "core/window.h"

namespace shell {

// frmCheckPassword: asks for the configuration password; the result goes to PasswordOK.
class CheckPasswordWindow : public core::Window {
  public:
    static constexpr int kMaxLength = 10;

    CheckPasswordWindow(core::Host& host, core::SharedState& state);

    core::Label lblCheckPassword{*this, "lblCheckPassword", "Enter Password :"};
    core::TextBox txtCheckPassword{*this, "txtCheckPassword"};
    core::CommandButton cmdOK{*this, "cmdOK", "&OK"};  // pressed by Enter, never shown
    core::CommandButton cmdCancel{*this, "cmdCancel", "&CANCEL"};

    // Shows the dialog modally and returns PasswordOK, which is False unless the right password
    // was entered (or none is set), also when the dialog is closed some other way. While the
    // password file cannot be used it refuses, with the reason, without asking.
    bool ask();

  protected:
    void onLoad() override;

  private:
    void ok();
    void wrongPassword();
    void refuse();

    core::SharedState& state_;
};

}  // namespace shell
