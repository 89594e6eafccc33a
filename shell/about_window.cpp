/*
 * Builds the About dialog, whose OK button unloads it, and the text naming this program's own
 * build version.
 */
#include "shell/about_window.h"

#include "core/version.h"

namespace shell {

std::string ThisBuildText() {
    return "This build: tkv3-80 " + std::string(core::BuildVersion());
}

AboutWindow::AboutWindow(core::Host& host)
    : core::Window(host, "frmAbout", "About TKV-3/80", core::WindowKind::Dialog) {
    cmdOK.onClick = [this] { unload(); };
}

}  // namespace shell
