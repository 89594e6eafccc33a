#pragma once

#include "core/controls.h"
#include "core/window.h"
#include "device/registry.h"
#include "device/session.h"

namespace shell {

// frmInsert: "INSERT DOSIMETER" waits for a dosimeter in the reader, detects its family and
// opens the window the registry names for it.
class InsertWindow : public core::Window {
  public:
    static constexpr int kPollMs = 500;

    InsertWindow(core::Host& host, device::Session& session, const device::Registry& registry);

    core::Label Label1{*this, "Label1", "INSERT DOSIMETER"};
    core::CommandButton Command1{*this, "Command1", "Cancel"};
    core::Timer Timer1{*this, "Timer1", kPollMs};

  protected:
    void onLoad() override;
    void onActivate() override;

  private:
    void poll();

    device::Session& session_;
    const device::Registry& registry_;
};

}  // namespace shell
