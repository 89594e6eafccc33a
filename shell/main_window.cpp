#include "shell/main_window.h"

namespace shell {

MainWindow::MainWindow(core::Host& host, comm::Link& link)
    : core::Window(host, "frmMain", "TKV-3/80 for Windows", core::WindowKind::Main), link_(link) {
    mnuHelpContents.onClick = [this] { help(1); };
    mnuHelpSearch.onClick = [this] { help(2); };
    link_.addObserver(this);
}

MainWindow::~MainWindow() {
    link_.removeObserver(this);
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
