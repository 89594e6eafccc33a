#pragma once

#include <string>

#include "core/controls.h"
#include "core/window.h"

namespace shell {

// "This build: tkv3-80 VERSION".
std::string ThisBuildText();

// frmAbout: the program's name, version and build.
class AboutWindow : public core::Window {
  public:
    explicit AboutWindow(core::Host& host);

    core::Label lblDescription{*this, "lblDescription",
                               "TKV-3/80 Dosimeter Configuration Software for KEL-20/30"};
    core::Label lblVersion{*this, "lblVersion", "version 3.15"};
    core::Label lblBuild{*this, "lblBuild", "File version 3.15.0.2, 25. 10. 2011"};
    // This program's own build, beside the historic texts above.
    core::Label lblThisBuild{*this, "lblThisBuild", ThisBuildText()};
    core::CommandButton cmdOK{*this, "cmdOK", "&OK"};

  protected:
    void onLoad() override { setCentred(true); }
};

}  // namespace shell
