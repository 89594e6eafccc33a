#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/host.h"

namespace core {

// The host for tests: virtual time, timers fired in time order, scripted answers to message
// boxes, recorded messages and beeps, scripted modal dialogs.
class FakeHost : public Host {
  public:
    VirtualClock& clock() { return clock_; }

    double now() override { return clock_.now(); }
    DateTime localTime() override;
    void processEvents(double maxWaitSeconds = 0) override;
    Answer message(const Message& m) override;
    void beep() override { ++beeps; }
    std::string preference(const std::string& key) override {
        auto it = preferences.find(key);
        return it == preferences.end() ? std::string() : it->second;
    }
    void setPreference(const std::string& key, const std::string& value) override {
        preferences[key] = value;
    }
    std::string chooseFileToWrite(const std::string& title, const std::string&) override {
        fileDialogs.push_back(title);
        return fileToWrite;
    }
    void showHelp(const std::string& page, bool search) override {
        helpShown.push_back({page, search});
    }
    void setBusyCursor(bool busy) override {
        busyCursor = busy;
        busyHistory.push_back(busy);
    }
    TimerId startTimer(int intervalMs, std::function<void()> tick) override;
    void stopTimer(TimerId id) override;
    void windowLoaded(Window& w) override;
    void windowShown(Window& w, bool modal) override;
    void windowUnloaded(Window& w) override;

    // Runs events in time order until `seconds` of virtual time have passed.
    void advance(double seconds);
    // Runs fn at virtual time now() + delay, from the event loop (a click during a wait, say).
    void post(double delay, std::function<void()> fn);

    // Answers for the next message boxes, in order; without one, the default button answers.
    std::deque<Answer> answers;
    std::vector<Message> messages;
    int beeps = 0;
    std::map<std::string, std::string> preferences;  // the user's settings, by key
    std::string fileToWrite;                         // the save dialog's answer ("" cancels)
    std::vector<std::string> fileDialogs;            // titles of the save dialogs shown
    struct HelpShown {
        std::string page;
        bool search = false;
    };
    std::vector<HelpShown> helpShown;  // the manual's pages asked for, in order
    bool busyCursor = false;
    std::vector<bool> busyHistory;
    int eventRuns = 0;      // how often processEvents was called
    int windowUpdates = 0;  // how often updateWindows was called
    void updateWindows() override { ++windowUpdates; }

    // Handlers for modal windows by name: they play the user's part and usually unload it.
    std::map<std::string, std::function<void(Window&)>> onModal;
    std::vector<std::string> shownWindows;   // names, in the order shown
    std::vector<std::string> loadedWindows;  // names of the windows loaded now

    DateTime today{2026, 12, 12, 9, 30, 0};
    int runningTimers() const { return static_cast<int>(timers_.size()); }

  private:
    struct TimerEntry {
        int interval;
        double due;
        std::function<void()> tick;
    };
    struct Posted {
        double due;
        std::function<void()> fn;
    };
    double nextDue() const;
    void runDue();

    VirtualClock clock_;
    std::map<TimerId, TimerEntry> timers_;
    std::vector<Posted> posted_;
    TimerId nextId_ = 1;
};

}  // namespace core
