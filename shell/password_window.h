#pragma once

#include <string>

#include "core/controls.h"
#include "core/shared_state.h"
#include "core/window.h"

namespace shell {

// frmpassword: changes the configuration password in "TKV3_80P.INI". The current password is
// confirmed first (skipped when none is set), then the new one is entered twice.
class PasswordWindow : public core::Window {
  public:
    static constexpr int kMaxLength = 10;

    PasswordWindow(core::Host& host, core::SharedState& state, std::string dir);

    core::Label lblPassword{*this, "lblPassword", "Enter Password :"};
    core::TextBox txtPassword{*this, "txtPassword"};
    core::Label lblNew{*this, "lblNew", "New Password :"};
    core::TextBox txtNew{*this, "txtNew"};
    core::CommandButton cmdOK{*this, "cmdOK", "&OK"};  // pressed after the verification
    // The OK the operator sees: does what Enter does in the box of the current step.
    core::CommandButton cmdEnter{*this, "cmdEnter", "&OK"};
    core::CommandButton cmdCancel{*this, "cmdCancel", "&CANCEL"};  // also Escape

    // 0 after load, 1 while the new password is entered, 2 while it is verified.
    int entryStep() const { return step_; }

  protected:
    void onLoad() override;

  private:
    void currentEntered();
    void newEntered();
    void showNewEntry();
    void enter();
    void ok();

    core::SharedState& state_;
    std::string dir_;
    int step_ = 0;
    std::string firstEntry_;
};

}  // namespace shell
