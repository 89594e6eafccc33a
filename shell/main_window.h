#pragma once

#include <functional>
#include <string>

#include "core/controls.h"
#include "core/window.h"
#include "device/event_log.h"
#include "link/link.h"
#include "link/link_observer.h"

namespace shell {

// frmMain: the frame that holds the child windows, its menus and the two status boxes that show
// the last frame sent and the last reply received. Beside them lblLog opens and closes the pane
// that lists the session's event log in words (Ctrl+L from anywhere in the frame: opens it and
// moves into it, or leaves and closes it); the pane is closed until the operator opens it, and
// stays as the operator left it, open or closed and at its height, from one run to the next.
class MainWindow : public core::Window, public comm::LinkObserver {
  public:
    MainWindow(core::Host& host, comm::Link& link, device::EventLog& log);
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
    core::Label lblLog{*this, "lblLog", ""};

    // The log pane: the entries, newest last, with Save and Clear. The frame's visibility is the
    // pane's: the view shows the controls after it in the pane.
    core::Frame fraLog{*this, "fraLog", "Log"};
    core::ListBox lstLog{*this, "lstLog"};
    core::CommandButton cmdLogSave{*this, "cmdLogSave", "Save..."};
    core::CommandButton cmdLogClear{*this, "cmdLogClear", "Clear"};

    // The user preference that keeps the pane open ("open") or closed between runs.
    static constexpr const char* kLogPanePreference = "mainWindow/logPane";
    // The one that keeps the pane's height (twips, as the operator dragged it) between runs; the
    // view keeps the pane within the main window whatever it says.
    static constexpr const char* kLogHeightPreference = "mainWindow/logPaneHeight";
    // A stored height as the pane takes it: 0 (the view's own) for anything but a plain number of
    // twips up to a screen's height.
    static int LogHeightFromPreference(const std::string& stored);
    bool logOpen() const { return fraLog.visible(); }
    void setLogOpen(bool open);
    // Save...: the log's text into a file the operator chooses, replacing it whole; a failed
    // save beeps, says why and leaves the file as it was.
    void saveLog();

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
    void showPane(bool open);
    void showLog();

    comm::Link& link_;
    device::EventLog& log_;
};

}  // namespace shell
