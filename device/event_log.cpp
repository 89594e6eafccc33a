/*
 * Keeps a bounded, time-stamped list of one-line event texts and turns link failures into such
 * lines. add stamps each text with the host's local time, drops the oldest entries past the
 * capacity, then calls onChanged. addOnce passes a text on only if told_ lacks it, and
 * LinkEventWords clears told_ through readerEmptied when the link reports "dsr-low". CommandName
 * cuts a frame down to its command so that write values stay out of the log.
 */
#include "device/event_log.h"

#include <cstdio>

namespace device {

namespace {

// One line: line breaks (CR, LF) become blanks.
std::string OneLine(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return s;
}

}  // namespace

EventLog::EventLog(core::Host& host, size_t capacity)
    : host_(host), capacity_(capacity > 0 ? capacity : 1) {}

void EventLog::add(std::string_view text) {
    const core::DateTime t = host_.localTime();
    char hhmmss[16];
    // Each field is cut to two digits so the text fits the buffer; 9:05:30 gives "09:05:30".
    std::snprintf(hhmmss, sizeof hhmmss, "%02d:%02d:%02d", t.hour % 100, t.minute % 100,
                  t.second % 100);
    entries_.push_back({hhmmss, OneLine(text)});
    while (entries_.size() > capacity_)
        entries_.pop_front();
    if (onChanged)
        onChanged();
}

void EventLog::addOnce(std::string_view text) {
    // A repeated text returns here, adding no entry and not calling onChanged.
    if (told_.count(text))
        return;
    told_.emplace(text);
    add(text);
}

void EventLog::clear() {
    entries_.clear();
    if (onChanged)
        onChanged();
}

std::string EventLog::text() const {
    std::string s;
    for (const LogEntry& e : entries_)
        s += LogLine(e) + "\n";
    return s;
}

std::string LogLine(const LogEntry& e) {
    return e.time + "  " + e.text;
}

std::string CommandName(std::string_view frame) {
    if (!frame.empty() && frame.front() == '#') {
        // "#", the command, two checksum characters
        frame.remove_prefix(1);
        // Fewer than two characters left are all removed: "#R_A" plus two checksum characters
        // gives "R_A", while "#5" gives an empty name.
        frame.remove_suffix(frame.size() >= 2 ? 2 : frame.size());
    }
    // a write carries values after its letter; a read only tags
    if (frame.starts_with("W_") && frame.size() > 3)
        frame = frame.substr(0, 3);
    return std::string(frame);
}

void LinkEventWords::event(const std::string& what) {
    if (what == "dsr-low")
        log_.readerEmptied();
}

void LinkEventWords::linkFailed(comm::LinkFailure failure, const std::string& detail) {
    switch (failure) {
        case comm::LinkFailure::PortNotOpened: {
            const std::string device = link_.deviceName();
            // the reason names the port as a rule ("Serial port /dev/ttyS0 is in use ...")
            if (!device.empty() && detail.find(device) != std::string::npos) {
                log_.add(detail);
            } else {
                log_.add("Port " + (device.empty() ? std::string("(none)") : device) +
                         " could not be opened: " + detail);
            }
            return;
        }
        case comm::LinkFailure::NoReply:
            // The retries count the attempts after the first one.
            log_.add("No reply to " + CommandName(detail) + " (" +
                     std::to_string(comm::kExchangeAttempts - 1) + " retries)");
            return;
        case comm::LinkFailure::ConnectionLost:
            log_.add(detail);
            return;
    }
}

}  // namespace device
