#include "shell/insert_window.h"

namespace shell {

InsertWindow::InsertWindow(core::Host& host, core::SharedState& state, comm::Link& link)
    : core::Window(host, "frmInsert", "INSERT DOSIMETER", core::WindowKind::Child),
      state_(state),
      link_(link) {
    Command1.onClick = [this] { unload(); };
    Timer1.onTick = [this] { poll(); };
}

void InsertWindow::onLoad() {
    // reopen the port, so that a changed port setting takes effect
    link_.closePort();
    link_.openPort();
}

void InsertWindow::onActivate() {
    Timer1.setEnabled(true);
}

void InsertWindow::poll() {
    // The detection lets pending events run while it waits for the reader, so a later tick
    // can fall due inside it: only one detection runs at a time.
    if (detecting_)
        return;
    detecting_ = true;
    const bool found = link_.ReaderReady() && link_.DetectDosimeter();
    detecting_ = false;
    // Cancel during the detection: the operator no longer wants a window opened.
    if (!found || !loaded())
        return;
    unload();
    if (onFound)
        onFound(state_.FamilyFlag);
}

}  // namespace shell
