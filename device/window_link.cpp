#include "device/window_link.h"

#include <cstdio>

namespace device {

std::string GeneralDate(const core::DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                  t.minute, t.second);
    return buf;
}

WindowLink::WindowLink(core::Window& window, Session& session, const Registry& registry,
                       core::StatusBox& sentBox, core::StatusBox& replyBox, const Buttons& buttons)
    : window_(window),
      session_(session),
      registry_(registry),
      sentBox_(sentBox),
      replyBox_(replyBox),
      buttons_(buttons) {}

void WindowLink::lockButtons() {
    window_.setBusy(true);
    for (core::CommandButton* b : buttons_)
        b->setEnabled(false);
}

void WindowLink::unlockButtons() {
    window_.setBusy(false);
    for (core::CommandButton* b : buttons_)
        b->setEnabled(true);
}

void WindowLink::beginConversation(core::Timer* keepAlive) {
    session_.waitWhileExchangeBusy();
    if (keepAlive)
        keepAlive->setEnabled(false);
    lockButtons();
}

void WindowLink::windowLoaded() {
    if (!session_.link().portOpen())
        session_.link().openPort();
}

void WindowLink::windowUnloaded() {
    session_.link().closePort();
}

void WindowLink::close() {
    sentBox_.clear();
    replyBox_.clear();
    window_.unload();
}

void WindowLink::pollPresence(Family family, const Presence& presence) {
    session_.pollPresence(family, {[this, &presence] {
                                       sentBox_.clear();
                                       replyBox_.clear();
                                       unlockButtons();
                                       if (presence.emptied)
                                           presence.emptied();
                                   },
                                   [this](Family other) { handOver(other); }, presence.inserted});
}

// This window closes (and with it the port); the family's own window opens and reopens it.
void WindowLink::handOver(Family family) {
    window_.unload();
    registry_.open(family);
}

void WindowLink::keepAliveTick() {
    // a tick that falls due inside the waits of a running exchange starts no second one
    if (session_.conversing())
        return;
    if (!session_.state().DosimeterPresent) {
        session_.state().ExchangeBusy = false;
        return;
    }
    lockButtons();
    if (!session_.keepAlive()) {
        window_.host().beep();
        replyBox_.clear();
        replyBox_.print("COMMUNICATION ERROR, REMOVE DOSIMETER !");
    }
    unlockButtons();
}

}  // namespace device
