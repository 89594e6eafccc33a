#include "shell/about_window.h"

namespace shell {

AboutWindow::AboutWindow(core::Host& host)
    : core::Window(host, "frmAbout", "About TKV-3/80", core::WindowKind::Dialog) {
    cmdOK.onClick = [this] { unload(); };
}

}  // namespace shell
