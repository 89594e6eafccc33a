/*
 * Sets up the child window naming a detected dosimeter family; Close unloads it.
 */
#include "shell/found_window.h"

namespace shell {

FoundWindow::FoundWindow(core::Host& host, comm::Link& link)
    : core::Window(host, "frmFound", "DOSIMETER FOUND", core::WindowKind::Child), link_(link) {
    cmdClose.onClick = [this] { unload(); };
}

void FoundWindow::setFamily(device::Family family) {
    // Any family other than Kel2030 is captioned as family 0.
    lblFamily.setCaption(family == device::Family::Kel2030
                             ? "KEL-20/30 or KEL-22/32 dosimeter (family 1)"
                             : "KEL-20 dosimeter (family 0)");
}

}  // namespace shell
