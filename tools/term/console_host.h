#pragma once

#include <functional>
#include <map>
#include <ostream>

#include "core/clock.h"
#include "core/host.h"

namespace term {

// The host for programs without windows: message boxes become lines on a stream, beeps a BEL,
// timers run while the link waits. Waits block on the clock (real or virtual), never spin.
class ConsoleHost final : public core::Host {
  public:
    ConsoleHost(core::Clock& clock, std::ostream& messages) : clock_(clock), out_(messages) {}

    double now() override { return clock_.now(); }
    core::DateTime localTime() override;
    void processEvents(double maxWaitSeconds = 0) override;
    // Prints "TITLE: text" (or the text alone) and answers as a user who declines: the first
    // button for a plain OK box, else Cancel, No or Abort.
    core::Answer message(const core::Message& m) override;
    void beep() override;
    void setBusyCursor(bool) override {}
    core::TimerId startTimer(int intervalMs, std::function<void()> tick) override;
    void stopTimer(core::TimerId id) override { timers_.erase(id); }
    void windowLoaded(core::Window&) override {}
    void windowShown(core::Window&, bool) override {}
    void windowUnloaded(core::Window&) override {}

  private:
    struct Timer {
        double interval;
        double due;
        std::function<void()> tick;
    };
    core::Clock& clock_;
    std::ostream& out_;
    std::map<core::TimerId, Timer> timers_;
    core::TimerId nextId_ = 1;
};

}  // namespace term
