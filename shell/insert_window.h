#pragma once

#include <cstdint>
#include <functional>

#include "core/controls.h"
#include "core/shared_state.h"
#include "core/window.h"
#include "link/link.h"

namespace shell {

// frmInsert: "INSERT DOSIMETER" waits for a dosimeter in the reader, tells its family and hands
// over to the matching configuration window.
class InsertWindow : public core::Window {
  public:
    static constexpr int kPollMs = 500;

    InsertWindow(core::Host& host, core::SharedState& state, comm::Link& link);

    core::Label Label1{*this, "Label1", "INSERT DOSIMETER"};
    core::CommandButton Command1{*this, "Command1", "Cancel"};
    core::Timer Timer1{*this, "Timer1", kPollMs};

    // Called with FamilyFlag after a successful detection, once the dialog has unloaded.
    std::function<void(int16_t family)> onFound;

  protected:
    void onLoad() override;
    void onActivate() override;

  private:
    void poll();

    core::SharedState& state_;
    comm::Link& link_;
    bool detecting_ = false;
};

}  // namespace shell
