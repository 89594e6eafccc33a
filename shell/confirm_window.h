#pragma once

#include <string>

#include "core/controls.h"
#include "core/shared_state.h"
#include "core/window.h"

namespace shell {

// frmConfirm: the shared yes/cancel question; the answer goes to ConfirmResult.
class ConfirmWindow : public core::Window {
  public:
    ConfirmWindow(core::Host& host, core::SharedState& state);

    core::Label lblConfirm{*this, "lblConfirm"};
    core::CommandButton Command1{*this, "Command1", "Yes"};
    core::CommandButton Command2{*this, "Command2", "Cancel"};

    // Shows `question` modally and returns the answer. ConfirmResult is False unless "Yes" was
    // pressed, also when the dialog is closed some other way.
    bool ask(const std::string& question);

  private:
    core::SharedState& state_;
};

}  // namespace shell
