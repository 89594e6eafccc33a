#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace core {

class Window;

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// The buttons of a set, in the order the box shows them.
inline std::vector<Answer> ButtonAnswers(Buttons b) {
    switch (b) {
        case Buttons::Ok:
            return {Answer::Ok};
        case Buttons::OkCancel:
            return {Answer::Ok, Answer::Cancel};
        case Buttons::YesNo:
            return {Answer::Yes, Answer::No};
        case Buttons::YesNoCancel:
            return {Answer::Yes, Answer::No, Answer::Cancel};
        case Buttons::RetryCancel:
            return {Answer::Retry, Answer::Cancel};
        case Buttons::AbortRetryIgnore:
            return {Answer::Abort, Answer::Retry, Answer::Ignore};
    }
    return {Answer::Ok};
}

struct Message {
    std::string text;
    std::string title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1;  // which of the buttons Enter presses, counted from 1
};

// Local calendar date and time, for window captions and certificates.
struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

using TimerId = int;

// Everything the window logic needs from the window system and the machine. The Qt layer
// implements it for the program; tests use core::FakeHost with a virtual clock.
class Host {
  public:
    virtual ~Host() = default;

    // Monotonic seconds; only differences are meaningful.
    virtual double now() = 0;
    virtual DateTime localTime() = 0;

    // Runs the events that are due. When none is due, blocks for at most maxWaitSeconds for one
    // (never spins). processEvents(0) runs what is due and returns.
    virtual void processEvents(double maxWaitSeconds = 0) = 0;
    // Lets the windows repaint (and the window system see the program alive) while a read
    // waits for the reader: no user input and no timer tick is processed, so nothing the
    // operator does or a timer starts can run inside the read. Returns at once.
    virtual void updateWindows() {}

    virtual Answer message(const Message& m) = 0;
    // A save-file dialog: the path chosen, or "" when cancelled (or when the host has none).
    virtual std::string chooseFileToWrite(const std::string& /*title*/,
                                          const std::string& /*suggested*/) {
        return {};
    }
    // The same for a file that the save replaces whole: the dialog asks before an existing file
    // is chosen.
    virtual std::string chooseFileToReplace(const std::string& title,
                                            const std::string& suggested) {
        return chooseFileToWrite(title, suggested);
    }
    virtual void beep() = 0;
    // The operator's own preferences (whether the log pane is open), kept between runs in the
    // user's settings, never in the working folder. "" for a key never set; a host without a
    // store remembers nothing.
    virtual std::string preference(const std::string& /*key*/) { return {}; }
    virtual void setPreference(const std::string& /*key*/, const std::string& /*value*/) {}
    // Shows a page of the operator's manual ("index.html") in the help browser; with `search`
    // the browser opens ready for a word to look for. A host without a manual shows nothing.
    virtual void showHelp(const std::string& /*page*/, bool /*search*/) {}
    virtual void setBusyCursor(bool busy) = 0;

    // Periodic timers; the callback runs on the interface thread from the event loop.
    virtual TimerId startTimer(int intervalMs, std::function<void()> tick) = 0;
    virtual void stopTimer(TimerId id) = 0;

    // Window lifecycle, called by core::Window. A modal show returns once the window unloads.
    virtual void windowLoaded(Window& w) = 0;
    virtual void windowShown(Window& w, bool modal) = 0;
    virtual void windowUnloaded(Window& w) = 0;
};

}  // namespace core
