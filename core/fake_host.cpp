/*
 * Simulates the host for tests in virtual time. Posted work and periodic timers wait in separate
 * queues, nextDue finds the earliest of them, and processEvents and advance move the clock there
 * and call runDue. Message boxes are answered from a scripted queue or by the default button.
 * Window lifecycle calls are recorded, and modal shows are handed to per-name handlers.
 */
#include "core/fake_host.h"

#include <algorithm>
#include <limits>

#include "core/window.h"

namespace core {

DateTime FakeHost::localTime() {
    DateTime d = today;
    // Virtual seconds past the clock reading 1000.0 are added to today's time of day and wrapped
    // at one day, and the date never changes. Example: with today at 9:30:00 and the clock at
    // 1090.5, secs is 90, giving 9:31:30.
    const auto secs = static_cast<long>(clock_.now() - 1000.0);
    long s = d.second + d.minute * 60L + d.hour * 3600L + secs;
    s %= 86400;
    d.hour = static_cast<int>(s / 3600);
    d.minute = static_cast<int>(s / 60 % 60);
    d.second = static_cast<int>(s % 60);
    return d;
}

double FakeHost::nextDue() const {
    // Infinity when nothing is queued, so a caller's min with a limit picks the limit.
    double due = std::numeric_limits<double>::infinity();
    for (const auto& [id, t] : timers_)
        due = std::min(due, t.due);
    for (const auto& p : posted_)
        due = std::min(due, p.due);
    return due;
}

void FakeHost::runDue() {
    const double t = clock_.now();
    // posted work first, in order of time
    std::stable_sort(posted_.begin(), posted_.end(),
                     [](const Posted& a, const Posted& b) { return a.due < b.due; });
    std::vector<Posted> due;
    // Due work moves to the end and stays in time order, since both steps are stable. It is moved
    // out before any of it runs, so work posted by a callback waits for a later pass.
    auto split = std::stable_partition(posted_.begin(), posted_.end(),
                                       [t](const Posted& p) { return p.due > t; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(posted_.end()));
    posted_.erase(split, posted_.end());
    for (auto& p : due)
        p.fn();

    // Each due timer ticks once; missed ticks are not queued, as with window timers.
    std::vector<TimerId> ids;
    // Ids are gathered first because a tick may start or stop timers, which changes the map being
    // walked.
    for (const auto& [id, e] : timers_) {
        if (e.due <= t)
            ids.push_back(id);
    }
    for (TimerId id : ids) {
        auto it = timers_.find(id);
        if (it == timers_.end())
            continue;  // stopped by an earlier tick
        // The next due time counts from now, not from the old due time, so a timer many intervals
        // late ticks once. Example: a 500 ms timer due at 10.0 and run at 11.3 is next due at
        // 11.8.
        it->second.due = t + it->second.interval / 1000.0;
        auto tick = it->second.tick;  // the tick may stop its own timer
        tick();
    }
}

void FakeHost::processEvents(double maxWaitSeconds) {
    ++eventRuns;
    if (maxWaitSeconds > 0) {
        const double due = nextDue();
        const double limit = clock_.now() + maxWaitSeconds;
        clock_.sleepUntil(std::min(due, limit));
    }
    runDue();
}

void FakeHost::advance(double seconds) {
    const double end = clock_.now() + seconds;
    // nextDue is asked again after each pass, so events that earlier events schedule inside the
    // span also run before the clock reaches end.
    while (true) {
        const double due = nextDue();
        if (due > end)
            break;
        clock_.sleepUntil(due);
        runDue();
    }
    clock_.sleepUntil(end);
}

void FakeHost::post(double delay, std::function<void()> fn) {
    posted_.push_back({clock_.now() + delay, std::move(fn)});
}

Answer FakeHost::message(const Message& m) {
    messages.push_back(m);
    if (!answers.empty()) {
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // Enter: the default button
    const std::vector<Answer> buttons = ButtonAnswers(m.buttons);
    const auto n = static_cast<size_t>(m.defaultButton);
    // Example: YesNoCancel with defaultButton 2 answers No, while 0 or 4 falls back to Yes.
    return n >= 1 && n <= buttons.size() ? buttons[n - 1] : buttons.front();
}

TimerId FakeHost::startTimer(int intervalMs, std::function<void()> tick) {
    const TimerId id = nextId_++;
    timers_[id] = {intervalMs, clock_.now() + intervalMs / 1000.0, std::move(tick)};
    return id;
}

void FakeHost::stopTimer(TimerId id) {
    timers_.erase(id);
}

void FakeHost::windowLoaded(Window& w) {
    loadedWindows.push_back(w.name());
}

void FakeHost::windowShown(Window& w, bool modal) {
    shownWindows.push_back(w.name());
    // a window shown becomes the active one, as in the window system
    w.activate();
    // The handler runs inside this call, so a modal show returns once the scripted user part is
    // done.
    if (!modal)
        return;
    auto it = onModal.find(w.name());
    if (it != onModal.end())
        it->second(w);
}

void FakeHost::windowUnloaded(Window& w) {
    // Only the first entry with that name is removed, so a name loaded twice stays listed once.
    auto it = std::find(loadedWindows.begin(), loadedWindows.end(), w.name());
    if (it != loadedWindows.end())
        loadedWindows.erase(it);
}

}  // namespace core
