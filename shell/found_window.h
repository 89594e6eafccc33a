#pragma once

#include "core/controls.h"
#include "core/window.h"
#include "device/family.h"
#include "link/link.h"

namespace shell {

// frmFound: a plain child window that names the family of the dosimeter found, for a family
// without its configuration window. Closing it closes the port, as those windows do.
class FoundWindow : public core::Window {
  public:
    FoundWindow(core::Host& host, comm::Link& link);

    core::Label lblFamily{*this, "lblFamily"};
    core::CommandButton cmdClose{*this, "cmdClose", "&Close"};

    void setFamily(device::Family family);

  protected:
    void onUnload() override { link_.closePort(); }

  private:
    comm::Link& link_;
};

}  // namespace shell
