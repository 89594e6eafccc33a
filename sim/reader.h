#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "link/serial_port.h"
#include "sim/dosimeter.h"

namespace sim {

class SimPort;

// Wire timing of the reader's line.
struct Timing {
    double charSeconds = 11.0 / 4800.0;  // start bit, 8 data bits, 2 stop bits at 4800 baud
    double turnaround = 0.005;           // s from a command's carriage return to its reply

    static Timing Wire(double turnaround = 0.005) { return {11.0 / 4800.0, turnaround}; }
    // Everything arrives at once: no time passes on the wire.
    static Timing Instant() { return {0.0, 0.0}; }

    // Seconds from writing a command of `commandChars` characters (carriage return not counted)
    // until the carriage return of a `replyChars`-character reply has arrived, on an idle line.
    double exchangeSeconds(std::size_t commandChars, std::size_t replyChars) const {
        return static_cast<double>(commandChars + 1 + replyChars + 1) * charSeconds + turnaround;
    }
};

// Which received lines a fault counts: command frames only ("#..."), or also the polls "&"
// and "?" (and any other unframed line the reader answers). "!" is never counted.
enum class Lines { Frames, All };

// How many of the next lines a fault still hits; 0 = not armed.
struct FaultCount {
    int count = 0;
    Lines lines = Lines::Frames;
};

// The faults armed in the reader, each counted down by the lines it hits.
struct Faults {
    FaultCount silence;      // the line is taken, nothing is answered
    FaultCount errorReply;   // kReplyNotResponding instead of the answer
    FaultCount badChecksum;  // "#" replies go out with a wrong checksum
    FaultCount split;        // the reply comes in pieces of splitChunk characters...
    std::size_t splitChunk = 4;
    double splitGapSeconds = 0.1;  // ...with this much silence between them
    FaultCount extra;              // extraBytes follow the reply's carriage return
    std::string extraBytes = "\n";
    FaultCount removeAfter;    // removed once the count-th answer has been sent
    FaultCount removeInReply;  // removed half-way through the count-th reply
};

// A TKV-3 reader with one slot. The program reaches it through SimPort views (one open at a
// time, as one serial line); a panel or a test inserts and removes dosimeters and arms faults.
// Thread-safe: the panel may act from another thread while a port waits.
class Reader {
  public:
    explicit Reader(core::Clock& clock, Timing timing = Timing::Wire());
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    core::Clock& clock() { return clock_; }
    Timing timing() const;
    void setTiming(Timing t);

    // The slot. DSR is held while a dosimeter is in and a port is open.
    void insert(Family f);
    void insert(Dosimeter d);
    void remove();
    // Puts back the dosimeter last taken out (by remove() or a removal fault), keeping what was
    // written to it. False when none has been taken out or the slot is not empty.
    bool reinsert();
    bool canReinsert();
    bool present();
    std::optional<Dosimeter> dosimeter();  // a copy of its state
    // Changes the dosimeter in place; a no-op with the slot empty. `change` runs under the
    // reader's lock and must not call the reader.
    void update(const std::function<void(Dosimeter&)>& change);

    // Faults.
    void silence(int lines, Lines which = Lines::Frames);
    void errorReplies(int lines, Lines which = Lines::Frames);
    void badChecksums(int replies, Lines which = Lines::Frames);
    void splitReplies(int replies, std::size_t chunk, double gapSeconds,
                      Lines which = Lines::Frames);
    void extraBytes(int replies, std::string bytes, Lines which = Lines::Frames);
    // After `answers` more answered lines (silenced ones count); 0 removes it now. The removal
    // comes one character time (at least 1 ms) after the last answer's last character.
    void removeAfter(int answers, Lines which = Lines::Frames);
    // Half-way through the `reply`-th next reply; the rest of that reply is never sent, and
    // DSR drops one character time (at least 1 ms) after the last character that was.
    void removeDuringReply(int reply = 1, Lines which = Lines::Frames);
    void clearFaults();
    Faults faults() const;

    // Opening a port fails with this reason while it is not empty (unplugged adapter).
    void setOpenError(std::string reason);

    // Lines the reader received (without carriage return), oldest first; the last 1000.
    std::vector<std::string> received();
    void clearReceived();
    bool portOpen() const;

  private:
    friend class SimPort;
    struct Timed {
        double at;
        char c;
    };

    // SimPort side.
    comm::OpenResult attach(const SimPort* port, const std::string& device,
                            const comm::LineSettings& settings);
    void detach(const SimPort* port);
    bool dsr(const SimPort* port);
    int bytesAvailable(const SimPort* port);
    int readChar(const SimPort* port);
    void write(const SimPort* port, std::string_view data);
    bool waitForInput(const SimPort* port, double maxSeconds);

    // All below run with mutex_ held.
    void sync();  // runs the reader up to clock_.now()
    void handleLine(const std::string& line, double at);
    std::string answer(const std::string& line);
    double send(const std::string& wire, double at, bool split);  // returns the last arrival
    double removalLag() const;
    void scheduleRemoval(double at);
    double hostWakeTime() const;
    bool dsrLocked(const SimPort* port) const;
    void setSlot(std::optional<Dosimeter> d);
    void clearLine();

    core::Clock& clock_;
    Timing timing_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;

    std::optional<Dosimeter> slot_;
    std::optional<Dosimeter> takenOut_;  // the dosimeter that last left the slot
    unsigned slotChanges_ = 0;           // wakes a waiting port when the panel acts
    std::optional<double> removeAt_;
    Faults faults_;
    std::string openError_;

    const SimPort* port_ = nullptr;  // the open view, if any
    bool garbled_ = false;           // the port's line settings are not the reader's
    std::deque<Timed> toReader_;     // written by the program, arriving at the reader
    std::deque<Timed> toHost_;       // sent by the reader, arriving at the program
    std::string line_;               // the reader's receive buffer
    bool overrun_ = false;           // line_ overflowed: the line is noise and is dropped
    double hostFree_ = 0;            // when the program's transmitter is idle again
    double readerFree_ = 0;          // when the reader's transmitter is idle again
    std::deque<std::string> received_;
};

}  // namespace sim
