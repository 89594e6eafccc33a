#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "core/host.h"
#include "link/link.h"
#include "link/link_observer.h"

namespace device {

// One line of the event log.
struct LogEntry {
    std::string time;  // local time of day, "hh:mm:ss"
    std::string text;  // what happened, in words
    bool operator==(const LogEntry&) const = default;
};

// What happened with the reader and the dosimeters, in plain words, for the main window's log
// pane: "Dosimeter 12345 (KEL-22/32) read", "Write: 9 commands, verified", "No reply to W_U
// (3 retries)". It keeps the last `capacity` entries; the oldest go first. Never given the
// configuration password or any other secret; raw frames stay in the status boxes and the
// protocol trace.
class EventLog {
  public:
    static constexpr size_t kCapacity = 1000;

    explicit EventLog(core::Host& host, size_t capacity = kCapacity);

    // Adds `text` stamped with the local time; line breaks become blanks.
    void add(std::string_view text);
    // Adds `text` unless it was added since the reader was last empty: a refusal that returns at
    // every detection while the same dosimeter sits in the reader is told once.
    void addOnce(std::string_view text);
    // The reader is empty: addOnce tells its texts again.
    void readerEmptied() { told_.clear(); }

    const std::deque<LogEntry>& entries() const { return entries_; }
    void clear();

    // The text a save writes: one line per entry, "hh:mm:ss  text", ended by LF (UTF-8).
    std::string text() const;

    // Runs after every change (an entry added, the oldest dropped, the log cleared).
    std::function<void()> onChanged;

  private:
    core::Host& host_;
    size_t capacity_;
    std::deque<LogEntry> entries_;
    std::set<std::string, std::less<>> told_;
};

// "hh:mm:ss  text", as the log shows and saves an entry.
std::string LogLine(const LogEntry& e);

// The command a frame or command carries, without its values: "W_U" for "#W_U0001F4" plus
// checksum, "R_A" for "#R_A" plus checksum, "&" for the reader poll. Write commands are cut
// after their letter, so that no value (a memo text, a serial number) reaches the log.
std::string CommandName(std::string_view frameOrCommand);

// Puts the link's failures into the log in words: the port that could not be opened, the
// command that got no reply after its repeats, the lost connection. The reader going empty lets
// addOnce tell its texts again.
class LinkEventWords : public comm::LinkObserver {
  public:
    LinkEventWords(EventLog& log, const comm::Link& link) : log_(log), link_(link) {}

    void event(const std::string& what) override;
    void linkFailed(comm::LinkFailure failure, const std::string& detail) override;

  private:
    EventLog& log_;
    const comm::Link& link_;
};

}  // namespace device
