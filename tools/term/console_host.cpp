/*
 * Runs a core::Host on a clock and an output stream. Messages and beeps are written to the stream,
 * and timers live in an id-keyed map that processEvents drives. processEvents sleeps on the clock
 * until the earliest timer is due or the wait runs out. It then fires each due timer once,
 * rescheduling it one interval after the current time before its tick runs.
 */
#include "tools/term/console_host.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <vector>

namespace term {

core::DateTime ConsoleHost::localTime() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
#if defined(_WIN32)
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    // tm_year counts years since 1900 and tm_mon months from 0, hence the offsets; the other
    // fields pass through as they are.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void ConsoleHost::processEvents(double maxWaitSeconds) {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& [id, t] : timers_)
        due = std::min(due, t.due);
    // With a wait of 0 or less nothing sleeps and only timers already due fire. With no timers,
    // due stays infinite, so the sleep lasts the full wait.
    if (maxWaitSeconds > 0)
        clock_.sleepUntil(std::min(due, clock_.now() + maxWaitSeconds));

    const double t = clock_.now();
    // Due ids are collected first because a tick may start or stop timers while the map is in use.
    // A timer started by a tick is not in ids, so it waits for a later round.
    std::vector<core::TimerId> ids;
    for (const auto& [id, timer] : timers_) {
        if (timer.due <= t)
            ids.push_back(id);
    }
    for (core::TimerId id : ids) {
        auto it = timers_.find(id);
        if (it == timers_.end())
            continue;  // stopped by an earlier tick
        // The next due time counts from now, not from the old due time, so a late round fires once
        // instead of catching up: interval 0.5, due 10.0, run at 10.7 gives next due 11.2.
        it->second.due = t + it->second.interval;
        auto tick = it->second.tick;  // the tick may stop its own timer
        tick();
    }
}

core::Answer ConsoleHost::message(const core::Message& m) {
    if (!m.title.empty())
        out_ << m.title << ": ";
    out_ << m.text << '\n' << std::flush;
    switch (m.buttons) {
        case core::Buttons::Ok:
            return core::Answer::Ok;
        case core::Buttons::YesNo:
            return core::Answer::No;
        case core::Buttons::AbortRetryIgnore:
            return core::Answer::Abort;
        default:
            return core::Answer::Cancel;
    }
}

void ConsoleHost::beep() {
    out_ << '\a' << std::flush;
}

core::TimerId ConsoleHost::startTimer(int intervalMs, std::function<void()> tick) {
    const core::TimerId id = nextId_++;
    // Intervals below 1 ms, including 0 and negatives, become 1 ms; 250 ms gives 0.25 s.
    const double interval = std::max(intervalMs, 1) / 1000.0;
    timers_[id] = {interval, clock_.now() + interval, std::move(tick)};
    return id;
}

}  // namespace term
