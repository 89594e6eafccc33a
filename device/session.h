#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/host.h"
#include "core/shared_state.h"
#include "device/event_log.h"
#include "device/family.h"
#include "device/progress.h"
#include "device/reporter.h"
#include "link/link.h"

namespace device {

// A reply the reader gave no usable answer with: none at all, or an error reply ("%").
bool Failed(std::string_view reply);

// What one framed command brought back.
struct Exchanged {
    bool ok = false;    // the exchange's own result
    std::string reply;  // as handed on: "#" first and checksum removed, a "%" reply, or ""
    bool failed() const { return Failed(reply); }
    // A command that changes the dosimeter was carried out: the exchange succeeded and the
    // reader answered with something. An empty line (a bare carriage return, line noise) ends
    // the exchange like an answer but confirms nothing.
    bool done() const { return ok && !failed(); }
};

// The program's one session with the reader, over the link: detection, commands and reads with
// their acknowledgement, one conversation at a time, the keep-alive with its busy flag, and the
// insertion and removal poll of the configuration windows. Every reply is handed back as a
// value. The shared values something observable depends on keep their meaning: CmdString holds
// what was sent last ("?" once the reader is empty), ReplyString the last reply of a command,
// ExchangeBusy is set while a keep-alive runs, FamilyFlag names the family last detected and
// DosimeterPresent says whether a window has read the dosimeter now in the reader.
class Session {
  public:
    Session(core::Host& host, core::SharedState& state, comm::Link& link);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    core::Host& host() { return host_; }
    core::SharedState& state() { return state_; }
    comm::Link& link() { return link_; }
    Reporter& reporter() { return reporter_; }
    // What happened, in words, for the main window's log pane.
    EventLog& eventLog() { return log_; }

    bool ReaderReady() { return link_.ReaderReady(); }
    void WaitSeconds(double seconds) { link_.WaitSeconds(seconds); }

    // The reader poll and the identification: the family of the dosimeter in the reader, which
    // is also put into FamilyFlag; nothing when none was identified (the operator is told why
    // where the program always told).
    std::optional<Family> DetectDosimeter();
    // False for a while after a detection that ran (the reader held DSR) and found nothing: the
    // polls wait for it, so that with a reader that holds DSR and does not answer, the windows
    // take the operator's input for a second between detections.
    bool detectionDue() const { return host_.now() >= nextDetection_; }
    // The dosimeter in the reader is of a type the program does not serve: its refusal has been
    // shown, and returns at every detection until it is taken out. The polls identify it again
    // without saying "Identifying…" each time.
    bool wrongTypeInReader() const { return wrongType_; }

    // Frames `command` into CmdString and exchanges it; the reply is handed back and kept in
    // ReplyString.
    Exchanged SendCommand(std::string_view command);
    // A command that changes the dosimeter (a write, a reset, a calibration): true when it was
    // done (Exchanged::done). An empty reply counts as a failed command; the exchange itself
    // still counts it as an answer (no retry).
    // A command of a write that was not done is logged with its place in the write.
    bool command(std::string_view command);
    // A read command: the reply once it is acknowledged with "!", or nothing when it failed (no
    // acknowledgement then).
    std::optional<std::string> read(std::string_view command);
    // "!" after an accepted reply; no reply is awaited and CmdString and ReplyString stay.
    void acknowledge();

    // Marks one conversation with the reader for its lifetime. The waits inside an exchange let
    // timer ticks and clicks run; they look at conversing() and start nothing meanwhile.
    class Conversation {
      public:
        explicit Conversation(Session& s) : s_(s) { ++s_.conversations_; }
        ~Conversation() {
            if (--s_.conversations_ > 0)
                return;
            s_.current_.reset();
            if (s_.progressListener_)
                s_.progressListener_->conversationEnded();
        }
        Conversation(const Conversation&) = delete;
        Conversation& operator=(const Conversation&) = delete;

      private:
        Session& s_;
    };
    bool conversing() const { return conversations_ > 0; }

    // What the running conversation is doing, told to the listener (the window in front; none
    // while no configuration window is open). It hears the end of the outermost conversation.
    void setProgressListener(ProgressListener* listener) { progressListener_ = listener; }
    ProgressListener* progressListener() const { return progressListener_; }
    void progress(Activity activity, int step = 0, int steps = 0) {
        current_ = Progress{activity, step, steps};
        if (progressListener_)
            progressListener_->progressed(*current_);
    }

    // Lets the event loop run while a keep-alive is under way, so that it finishes first.
    void waitWhileExchangeBusy();
    // The keep-alive: the reader poll "&" through the exchange, with ExchangeBusy set around it
    // and its reply kept apart from ReplyString. True when the reader answered.
    bool keepAlive();

    // What a configuration window does on each tick of its clock, once the session has looked.
    struct PresenceHandlers {
        std::function<void()> removed;            // the reader is empty
        std::function<void(Family)> otherFamily;  // hand over to that family's window
        std::function<void()> inserted;           // a dosimeter of this window's family
    };
    // The insertion and removal poll of a window serving `family`. With the reader empty the
    // shared reader state is reset and `removed` runs; a dosimeter not yet read is detected
    // (one detection at a time) and handed to `inserted` or `otherFamily`, inside one
    // conversation.
    void pollPresence(Family family, const PresenceHandlers& handlers);

    // A window has read the dosimeter its poll identified: `serial` as the window shows it,
    // `model` the name the window gives it ("KEL-22/32"). Logged, and named again at removal.
    void dosimeterRead(std::string_view serial, std::string_view model);

  private:
    core::Host& host_;
    core::SharedState& state_;
    comm::Link& link_;
    Reporter reporter_;
    EventLog log_;
    LinkEventWords linkWords_;
    int conversations_ = 0;
    ProgressListener* progressListener_ = nullptr;
    double nextDetection_ = 0;         // host time from which the polls detect again
    bool wrongType_ = false;           // see wrongTypeInReader()
    std::optional<Progress> current_;  // what the running conversation does
    bool identified_ = false;          // a window's poll identified the dosimeter now in the reader
    bool readLogged_ = false;          // and the window read it
    std::string readSerial_;           // the serial it shows

    std::optional<Family> detect();
};

}  // namespace device
