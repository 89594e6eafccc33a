#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/window.h"
#include "device/family.h"
#include "device/progress.h"
#include "device/registry.h"
#include "device/session.h"

namespace device {

// What every configuration window does alike around the reader: the eight command buttons each
// conversation disables with the hourglass, the start of a conversation, the insertion and
// removal poll with the hand-over to another family's window, the keep-alive, the main window's
// status boxes, and the port that comes and goes with the window. The family's own reads, writes
// and field decoding stay with its window and driver.
//
// It also gives the window two lines that tell the operator in words what is going on:
// lblProgress, what the running conversation is doing and how far it got (then the outcome of
// the last write, or that the dosimeter in the reader is of a wrong type), and lblValues, which
// marks the values shown as old while they are not those of a dosimeter in the reader.
class WindowLink : public ProgressListener {
  public:
    // In the order they are disabled: Read, Write, Close, Print, FF, Certificate, Calibrate,
    // Reset Dose.
    using Buttons = std::array<core::CommandButton*, 8>;

    // `sentBox` and `replyBox` are the main window's picStatusbar1 and picStatusbar2.
    WindowLink(core::Window& window, Session& session, const Registry& registry,
               core::StatusBox& sentBox, core::StatusBox& replyBox, const Buttons& buttons);
    ~WindowLink() override;
    WindowLink(const WindowLink&) = delete;
    WindowLink& operator=(const WindowLink&) = delete;

    core::Notice lblValues;    // "Reader empty — showing the last values read from serial ..."
    core::Notice lblProgress;  // "Reading 2 of 4", then e.g. "Written and verified"

    Session& session() { return session_; }

    // The buttons with the hourglass: disabled during every conversation.
    void lockButtons();
    void unlockButtons();
    // Before a conversation: a running keep-alive finishes first, then the keep-alive timer
    // (none for a window without one) stops; the buttons lock.
    void beginConversation(core::Timer* keepAlive);

    // The window needs the reader from its opening on: the port is opened again when an earlier
    // window took it with it.
    void windowLoaded();
    // The port goes with the window.
    void windowUnloaded();

    // A complete read has filled the window with the values of the dosimeter `serial` (as the
    // window shows it); they stay marked as that dosimeter's once it has left the reader. `model`
    // names the dosimeter for the event log ("KEL-22/32").
    void valuesRead(const std::string& serial, std::string_view model);
    // What the last write came to, shown once its conversation has ended and kept until the
    // next conversation or the dosimeter leaves; `good` when everything sent was read back.
    // The event log gets it with the write's count of commands.
    void writeOutcome(const std::string& text, bool good);

    // ProgressListener
    void progressed(const Progress& p) override;
    void conversationEnded() override;
    // Close: both status boxes cleared, the window unloaded.
    void close();

    struct Presence {
        std::function<void()> emptied;   // after the status boxes are cleared, buttons unlocked
        std::function<void()> inserted;  // a dosimeter of this window's family, not yet read
    };
    // One tick of the window's clock: the reader emptied, a new dosimeter of `family`, or one of
    // another family, whose window then takes this one's place.
    void pollPresence(Family family, const Presence& presence);

    // One tick of the keep-alive timer: the reader poll while a read dosimeter sits in the
    // reader; a failure beeps and says so in the reply box.
    void keepAliveTick();

  private:
    void handOver(Family family);
    void markValuesOld(bool readerEmpty);

    core::Window& window_;
    Session& session_;
    const Registry& registry_;
    core::StatusBox& sentBox_;
    core::StatusBox& replyBox_;
    Buttons buttons_;

    // whose values the window shows, and when they were read ("" before the first read)
    std::string shownSerial_;
    std::string shownAt_;  // hh:mm
    std::string outcome_;
    bool outcomeGood_ = false;
    Progress lastWrite_{Activity::Writing, 0, 0};  // the last command of the running write
};

// lblProgress while a dosimeter of a type the program does not serve sits in the reader.
inline constexpr const char* kWrongTypeLine = "Wrong dosimeter type — remove it from the reader";

// A configuration window's caption date and time: "dd.mm.yyyy hh:mm:ss".
std::string GeneralDate(const core::DateTime& t);

}  // namespace device
