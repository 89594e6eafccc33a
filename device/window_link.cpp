/*
 * Ties one configuration window to the shared session. While the window is loaded it is the
 * session's progress listener. Around each conversation it locks the buttons and sets the window
 * busy. It turns session events into the two notice lines. Writing progress is remembered in
 * lastWrite_, so writeOutcome can log the write with its last command, and conversationEnded then
 * shows the kept outcome or the wrong-type line. pollPresence passes the session three callbacks:
 * reader emptied, a dosimeter of another family (hand-over), and a new dosimeter of this family.
 */
#include "device/window_link.h"

#include <cstdio>

#include "device/verify.h"

namespace device {

// Each field is printed with at least two or four digits; a field out of its usual range prints
// wider, and snprintf cuts the text to the 32-byte buffer.
std::string GeneralDate(const core::DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                  t.minute, t.second);
    return buf;
}

WindowLink::WindowLink(core::Window& window, Session& session, const Registry& registry,
                       core::StatusBox& sentBox, core::StatusBox& replyBox, const Buttons& buttons)
    : lblValues(window, "lblValues"),
      lblProgress(window, "lblProgress"),
      window_(window),
      session_(session),
      registry_(registry),
      sentBox_(sentBox),
      replyBox_(replyBox),
      buttons_(buttons) {
    // the progress line speaks in every conversation: its line stays, and the window keeps its size
    lblProgress.setKeepsRoom(true);
}

// The listener is cleared only while it is still this object, so another window that has since
// registered keeps its place.
WindowLink::~WindowLink() {
    if (session_.progressListener() == this)
        session_.setProgressListener(nullptr);
}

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

// The wait for a running exchange comes before the timer is disabled and the buttons lock; a null
// timer is skipped.
void WindowLink::beginConversation(core::Timer* keepAlive) {
    session_.waitWhileExchangeBusy();
    if (keepAlive)
        keepAlive->setEnabled(false);
    lockButtons();
}

// With shownSerial_ and outcome_ cleared, markValuesOld hides lblValues and conversationEnded
// hides lblProgress until this window reads or writes something.
void WindowLink::windowLoaded() {
    session_.setProgressListener(this);
    shownSerial_.clear();
    outcome_.clear();
    lblValues.hide();
    lblProgress.hide();
    if (!session_.link().portOpen())
        session_.link().openPort();
}

// The port is closed in every case; the listener is dropped only if it is still this window.
void WindowLink::windowUnloaded() {
    if (session_.progressListener() == this)
        session_.setProgressListener(nullptr);
    session_.link().closePort();
}

void WindowLink::valuesRead(const std::string& serial, std::string_view model) {
    session_.dosimeterRead(serial, model);
    shownSerial_ = serial;
    const core::DateTime t = window_.host().localTime();
    char hhmm[8];
    // Taking each field modulo 100 keeps it to two digits, so "hh:mm" plus the terminator (six
    // bytes) fits the eight-byte buffer.
    std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", t.hour % 100, t.minute % 100);
    shownAt_ = hhmm;
    lblValues.hide();
}

void WindowLink::markValuesOld(bool readerEmpty) {
    // Before the first read there are no earlier values to mark, so the line only hides.
    if (shownSerial_.empty()) {
        lblValues.hide();
        return;
    }
    const std::string whose = "serial " + shownSerial_ + " at " + shownAt_;
    lblValues.show(readerEmpty ? "Reader empty — showing the last values read from " + whose
                               : "New dosimeter — until it has been read, the values shown are "
                                 "the last ones read from " +
                                     whose,
                   core::Notice::Tone::Warning);
}

void WindowLink::writeOutcome(const std::string& text, bool good) {
    outcome_ = text;
    outcomeGood_ = good;
    // The log line uses lastWrite_, the last Writing progress seen; it is then reset to zero
    // counts so the next write starts from nothing.
    session_.eventLog().add(WriteLogText(lastWrite_, text, good));
    lastWrite_ = {Activity::Writing, 0, 0};
}

void WindowLink::progressed(const Progress& p) {
    if (p.activity == Activity::Writing)
        lastWrite_ = p;
    // Any progress drops the kept outcome, so a write's outcome lasts only until the next
    // conversation reports something.
    outcome_.clear();
    lblProgress.show(ProgressText(p), core::Notice::Tone::Busy);
}

void WindowLink::conversationEnded() {
    // said once, and kept through the detections that show its box again until it is out
    if (session_.wrongTypeInReader()) {
        lblProgress.show(kWrongTypeLine, core::Notice::Tone::Warning);
        return;
    }
    if (outcome_.empty()) {
        lblProgress.hide();
        return;
    }
    lblProgress.show(outcome_,
                     outcomeGood_ ? core::Notice::Tone::Good : core::Notice::Tone::Warning);
}

void WindowLink::close() {
    sentBox_.clear();
    replyBox_.clear();
    window_.unload();
}

void WindowLink::pollPresence(Family family, const Presence& presence) {
    session_.pollPresence(family, {[this, &presence] {
                                       // Reader emptied: status boxes cleared, buttons unlocked,
                                       // outcome dropped, values marked old as from an empty
                                       // reader, then the window's own emptied callback if set.
                                       sentBox_.clear();
                                       replyBox_.clear();
                                       unlockButtons();
                                       outcome_.clear();
                                       lblProgress.hide();
                                       markValuesOld(true);
                                       if (presence.emptied)
                                           presence.emptied();
                                   },
                                   [this](Family other) { handOver(other); },
                                   [this, &presence] {
                                       // A new dosimeter of this family: its values are not yet
                                       // read, so those shown are marked as the previous
                                       // dosimeter's.
                                       markValuesOld(false);
                                       if (presence.inserted)
                                           presence.inserted();
                                   }});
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
    // With no dosimeter present the tick sends nothing and clears ExchangeBusy.
    if (!session_.state().DosimeterPresent) {
        session_.state().ExchangeBusy = false;
        return;
    }
    lockButtons();
    // The buttons are unlocked again whether or not the poll succeeds.
    if (!session_.keepAlive()) {
        window_.host().beep();
        replyBox_.clear();
        replyBox_.print("COMMUNICATION ERROR, REMOVE DOSIMETER !");
    }
    unlockButtons();
}

}  // namespace device
