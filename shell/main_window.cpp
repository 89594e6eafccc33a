/*
 * Wires the main frame: the help menu items, the status boxes fed by link observer calls, and the
 * log pane. The pane's visibility and height are read from host preferences at construction and
 * written back whenever the operator toggles or resizes it. The log list is rebuilt whole on each
 * log change through the log's onChanged callback. The destructor clears that callback together
 * with the link observer registration, so neither outlives the window.
 */
#include "shell/main_window.h"

#include <string>

#include "core/text_file.h"

namespace shell {

MainWindow::MainWindow(core::Host& host, comm::Link& link, device::EventLog& log)
    : core::Window(host, "frmMain", "TKV-3/80 for Windows", core::WindowKind::Main),
      link_(link),
      log_(log) {
    mnuHelpContents.onClick = [this] { help(1); };
    mnuHelpSearch.onClick = [this] { help(2); };
    link_.addObserver(this);
    lblLog.onClick = [this] { setLogOpen(!logOpen()); };
    lblLog.setHint("Show or hide the log");
    lblLog.setShortcut("Ctrl+L");
    fraLog.setHeight(LogHeightFromPreference(host.preference(kLogHeightPreference)));
    fraLog.onResize = [this] {
        this->host().setPreference(kLogHeightPreference, std::to_string(fraLog.height()));
    };
    cmdLogSave.onClick = [this] { saveLog(); };
    cmdLogClear.onClick = [this] { log_.clear(); };
    log_.onChanged = [this] { showLog(); };
    showLog();
    // closed unless the operator left it open
    showPane(host.preference(kLogPanePreference) == "open");
}

MainWindow::~MainWindow() {
    log_.onChanged = nullptr;
    link_.removeObserver(this);
}

int MainWindow::LogHeightFromPreference(const std::string& stored) {
    constexpr int kMostTwips = 20 * 1440;  // taller than any screen
    // Only one to five digits reach stoi; "99999" passes this test but exceeds 28800 twips and
    // yields 0.
    if (stored.empty() || stored.size() > 5 ||
        stored.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int twips = std::stoi(stored);
    return twips <= kMostTwips ? twips : 0;
}

void MainWindow::showPane(bool open) {
    fraLog.setVisible(open);
    lblLog.setCaption(open ? "Log ▾" : "Log ▸");
}

void MainWindow::setLogOpen(bool open) {
    showPane(open);
    // Only an explicit toggle stores the choice; showPane alone, as used at construction, does
    // not.
    host().setPreference(kLogPanePreference, open ? "open" : "closed");
}

void MainWindow::showLog() {
    std::vector<std::string> lines;
    lines.reserve(log_.entries().size());
    for (const device::LogEntry& e : log_.entries())
        lines.push_back(device::LogLine(e));
    // The list is replaced whole, one line per entry in the log's order.
    lstLog.setItems(std::move(lines));
}

void MainWindow::saveLog() {
    const std::string path = host().chooseFileToReplace("Save Log", "tkv3_80_log.txt");
    // An empty path ends the save without any message.
    if (path.empty())
        return;
    const std::string error = core::WriteFileAtomic(path, log_.text(), 0644);
    if (error.empty())
        return;
    host().beep();
    host().message({"The log could not be saved to " + path + ".\r" + error, "** ERROR **",
                    core::Icon::Critical, core::Buttons::Ok});
}

void MainWindow::help(int command) {
    if (command == 1 || command == 2)
        host().showHelp(kHelpContents, command == 2);
}

void MainWindow::statusSent(const std::string& text) {
    picStatusbar1.clear();
    picStatusbar1.print(text);
}

void MainWindow::statusReply(const std::string& reply) {
    picStatusbar2.clear();
    picStatusbar2.print(reply);
}

void MainWindow::onUnload() {
    link_.closePort();
    if (onClosed)
        onClosed();
}

}  // namespace shell
