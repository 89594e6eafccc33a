#include "shell/insert_window.h"

namespace shell {

InsertWindow::InsertWindow(core::Host& host, device::Session& session,
                           const device::Registry& registry)
    : core::Window(host, "frmInsert", "INSERT DOSIMETER", core::WindowKind::Child),
      session_(session),
      registry_(registry) {
    Command1.onClick = [this] { unload(); };
    Timer1.onTick = [this] { poll(); };
}

void InsertWindow::onLoad() {
    // reopen the port, so that a changed port setting takes effect
    session_.link().closePort();
    session_.link().openPort();
}

void InsertWindow::onActivate() {
    Timer1.setEnabled(true);
}

void InsertWindow::poll() {
    // The detection lets pending events run while it waits for the reader, so a later tick
    // can fall due inside it: only one detection runs at a time.
    if (session_.conversing() || !session_.detectionDue())
        return;
    std::optional<device::Family> found;
    {
        device::Session::Conversation conversation(session_);
        if (session_.ReaderReady())
            found = session_.DetectDosimeter();
    }
    // Cancel during the detection: the operator no longer wants a window opened.
    if (!found || !loaded())
        return;
    unload();
    registry_.open(*found);
}

}  // namespace shell
