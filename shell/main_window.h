#pragma once

#include <functional>
#include <string>

#include "core/controls.h"
#include "core/window.h"
#include "link/link.h"
#include "link/link_observer.h"

namespace shell {

// frmMain: the frame that holds the child windows, its menus and the two status boxes that show
// the last frame sent and the last reply received.
class MainWindow : public core::Window, public comm::LinkObserver {
  public:
    MainWindow(core::Host& host, comm::Link& link);
    ~MainWindow() override;

    core::MenuItem mnuFile{*this, "mnuFile", "&File"};
    core::MenuItem mnuExit{*this, "mnuExit", "E&xit", "mnuFile"};
    core::MenuItem mnuManualmode{*this, "mnuManualmode", "&KEL-20/30"};
    core::MenuItem mnuConfig{*this, "mnuConfig", "Con&figure", "mnuManualmode"};
    core::MenuItem mnuOptions{*this, "mnuOptions", "&Options"};
    core::MenuItem mnuSettings{*this, "mnuSettings", "&Settings", "mnuOptions"};
    core::MenuItem mnuPassword{*this, "mnuPassword", "&Change Password", "mnuOptions"};
    // Checked while the protocol trace runs.
    core::MenuItem mnuTrace{*this, "mnuTrace", "Protocol &Trace...", "mnuOptions"};
    core::MenuItem mnuHelp{*this, "mnuHelp", "&Help"};
    core::MenuItem mnuHelpContents{*this, "mnuHelpContents", "&Contents", "mnuHelp"};
    core::MenuItem mnuHelpSearch{*this, "mnuHelpSearch", "&Search for Help on...", "mnuHelp"};
    core::MenuItem line1{*this, "line1", "-", "mnuHelp"};
    core::MenuItem mnuAbout{*this, "mnuAbout", "&About TKV-3/80", "mnuHelp"};

    core::StatusBox picStatusbar1{*this, "picStatusbar1"};
    core::StatusBox picStatusbar2{*this, "picStatusbar2"};

    // Runs when the main window closes, after the port is closed: the program ends.
    std::function<void()> onClosed;

    // The help items take a command number: 1 opens the operator's manual at its contents, 2
    // opens it there ready for a word to look for. Other numbers do nothing.
    static constexpr const char* kHelpContents = "index.html";
    void help(int command);

    void statusSent(const std::string& text) override;
    void statusReply(const std::string& reply) override;

  protected:
    void onUnload() override;

  private:
    comm::Link& link_;
};

}  // namespace shell
