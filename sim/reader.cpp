/*
 * Simulates a one-slot dosimeter reader on a timed serial line. Characters written from the port
 * side are stamped with wire arrival times in toReader_. sync() replays those arrivals, and any
 * scheduled removal, up to clock_.now(): it assembles carriage-return-terminated lines, answers
 * them through handleLine and answer, and queues the reply characters with their own arrival times
 * in toHost_. Every method takes mutex_, and most call sync() first, so state is brought up to the
 * present before it is read or changed. Armed faults are counted down per received line and can
 * suppress, corrupt, split or cut replies, or schedule the dosimeter's removal.
 */
#include "sim/reader.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "link/frame.h"
#include "link/port_errors.h"
#include "sim/text.h"

namespace sim {

namespace {

// Only this many received lines are kept; the oldest are dropped first.
constexpr std::size_t kReceivedKept = 1000;
constexpr std::size_t kHostBuffer = 4096;   // the program's receive buffer; more is lost
constexpr std::size_t kReaderBuffer = 256;  // a longer line is noise to the reader
// Used as the time of "no event", so that time comparisons in sync and waitForInput need no
// special case.
constexpr double kNever = std::numeric_limits<double>::infinity();
// A scheduled removal comes this long after the last character sent (at least one character
// time), so that the program can still read that character before DSR drops.
constexpr double kRemovalLag = 0.001;

bool Hits(const FaultCount& f, bool framed) {
    // A fault is armed while its count is positive, and a Frames-only fault skips unframed lines.
    return f.count > 0 && (framed || f.lines == Lines::All);
}

// Counts the fault down on a line it hits.
bool Take(FaultCount& f, bool framed) {
    if (!Hits(f, framed))
        return false;
    --f.count;
    return true;
}

// Counts down; true on the line that brings it to zero.
bool CountDown(FaultCount& f, bool framed) {
    // Evaluates to true only once per arming, on the line that spends the last count.
    return Take(f, framed) && f.count == 0;
}

FaultCount Arm(int count, Lines which) {
    // A negative count becomes 0, which disarms the fault.
    return {std::max(count, 0), which};
}

}  // namespace

Reader::Reader(core::Clock& clock, Timing timing) : clock_(clock), timing_(timing) {
    hostFree_ = readerFree_ = clock_.now();
}

Timing Reader::timing() const {
    std::lock_guard lock(mutex_);
    return timing_;
}

void Reader::setTiming(Timing t) {
    std::lock_guard lock(mutex_);
    timing_ = t;
}

void Reader::insert(Family f) {
    insert(Dosimeter::Make(f));
}

void Reader::insert(Dosimeter d) {
    std::lock_guard lock(mutex_);
    // Pending arrivals are processed against the old slot before it changes.
    sync();
    setSlot(std::move(d));
}

void Reader::remove() {
    std::lock_guard lock(mutex_);
    sync();
    setSlot(std::nullopt);
}

bool Reader::reinsert() {
    std::lock_guard lock(mutex_);
    sync();
    // The dosimeter stays in takenOut_ after reinsertion, so a later removal overwrites it.
    if (slot_ || !takenOut_)
        return false;
    setSlot(takenOut_);
    return true;
}

bool Reader::canReinsert() {
    std::lock_guard lock(mutex_);
    sync();
    return !slot_ && takenOut_.has_value();
}

bool Reader::present() {
    std::lock_guard lock(mutex_);
    sync();
    return slot_.has_value();
}

std::optional<Dosimeter> Reader::dosimeter() {
    std::lock_guard lock(mutex_);
    sync();
    return slot_;
}

void Reader::update(const std::function<void(Dosimeter&)>& change) {
    std::lock_guard lock(mutex_);
    sync();
    if (slot_)
        change(*slot_);
}

void Reader::silence(int lines, Lines which) {
    std::lock_guard lock(mutex_);
    faults_.silence = Arm(lines, which);
}

void Reader::errorReplies(int lines, Lines which) {
    std::lock_guard lock(mutex_);
    faults_.errorReply = Arm(lines, which);
}

void Reader::badChecksums(int replies, Lines which) {
    std::lock_guard lock(mutex_);
    faults_.badChecksum = Arm(replies, which);
}

void Reader::splitReplies(int replies, std::size_t chunk, double gapSeconds, Lines which) {
    std::lock_guard lock(mutex_);
    faults_.split = Arm(replies, which);
    // The chunk is at least 1 because send divides by it.
    faults_.splitChunk = std::max<std::size_t>(chunk, 1);
    faults_.splitGapSeconds = std::max(gapSeconds, 0.0);
}

void Reader::extraBytes(int replies, std::string bytes, Lines which) {
    std::lock_guard lock(mutex_);
    faults_.extra = Arm(replies, which);
    faults_.extraBytes = std::move(bytes);
}

void Reader::removeAfter(int answers, Lines which) {
    std::lock_guard lock(mutex_);
    sync();
    if (answers <= 0) {
        // A count of zero or less disarms the fault and removes the dosimeter immediately.
        faults_.removeAfter = {};
        setSlot(std::nullopt);
        return;
    }
    faults_.removeAfter = Arm(answers, which);
}

void Reader::removeDuringReply(int reply, Lines which) {
    std::lock_guard lock(mutex_);
    faults_.removeInReply = Arm(reply, which);
}

void Reader::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_ = Faults{};
}

Faults Reader::faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

void Reader::setOpenError(std::string reason) {
    std::lock_guard lock(mutex_);
    openError_ = std::move(reason);
}

std::vector<std::string> Reader::received() {
    std::lock_guard lock(mutex_);
    sync();
    return {received_.begin(), received_.end()};
}

void Reader::clearReceived() {
    std::lock_guard lock(mutex_);
    received_.clear();
}

bool Reader::portOpen() const {
    std::lock_guard lock(mutex_);
    return port_ != nullptr;
}

comm::OpenResult Reader::attach(const SimPort* port, const std::string& device,
                                const comm::LineSettings& settings) {
    std::lock_guard lock(mutex_);
    sync();
    if (!openError_.empty())
        return {false, openError_};
    // A different open port is refused; the same port attaching again is accepted and resets the
    // line.
    if (port_ && port_ != port) {
        return {false, comm::DescribeOpenFailure(comm::OpenFailure::InUse, device, {})};
    }
    port_ = port;
    // a receiver at another speed or frame only hears noise; stop bits do not matter
    garbled_ =
        settings.baud != 4800 || settings.dataBits != 8 || settings.parity != comm::Parity::None;
    toReader_.clear();
    toHost_.clear();
    clearLine();
    // Resetting the transmitter times keeps a previous session's queued traffic from delaying this
    // one.
    hostFree_ = readerFree_ = clock_.now();
    changed_.notify_all();
    return {true, {}};
}

void Reader::detach(const SimPort* port) {
    std::lock_guard lock(mutex_);
    sync();
    if (port_ != port)
        return;
    // whatever is still on the wire is lost with the line
    port_ = nullptr;
    toReader_.clear();
    toHost_.clear();
    clearLine();
    changed_.notify_all();
}

bool Reader::dsr(const SimPort* port) {
    std::lock_guard lock(mutex_);
    sync();
    return dsrLocked(port);
}

int Reader::bytesAvailable(const SimPort* port) {
    std::lock_guard lock(mutex_);
    sync();
    if (port_ != port)
        return 0;
    const double now = clock_.now();
    int n = 0;
    // toHost_ is in arrival order, so counting stops at the first character that has not yet
    // arrived.
    for (const Timed& t : toHost_) {
        if (t.at > now)
            break;
        ++n;
    }
    return n;
}

int Reader::readChar(const SimPort* port) {
    std::lock_guard lock(mutex_);
    sync();
    if (port_ != port || toHost_.empty() || toHost_.front().at > clock_.now())
        return -1;
    const char c = toHost_.front().c;
    toHost_.pop_front();
    return static_cast<unsigned char>(c);
}

void Reader::write(const SimPort* port, std::string_view data) {
    std::lock_guard lock(mutex_);
    sync();
    if (port_ != port)
        return;
    // Characters queue behind what is still being sent, one character time apart. For example,
    // with Wire timing on an idle line, "#X\r" written at time 0 arrives at 2.29, 4.58 and 6.88
    // ms.
    double t = std::max(clock_.now(), hostFree_);
    for (char c : data) {
        t += timing_.charSeconds;
        toReader_.push_back({t, c});
    }
    hostFree_ = t;
    // With charSeconds at zero, every character arrives at now, so this second sync answers the
    // command before returning.
    sync();  // without wire time the reader has it all now
}

bool Reader::waitForInput(const SimPort* port, double maxSeconds) {
    std::unique_lock lock(mutex_);
    sync();
    if (port_ != port)
        return false;
    const double deadline = clock_.now() + std::max(maxSeconds, 0.0);
    const bool dsrBefore = dsrLocked(port);
    const unsigned changesBefore = slotChanges_;
    auto* virtualClock = dynamic_cast<core::VirtualClock*>(&clock_);
    while (true) {
        sync();
        if (port_ != port)
            return false;
        const double now = clock_.now();
        const bool waiting = !toHost_.empty() && toHost_.front().at <= now;
        // A single arrived character is not enough: the FIFO-style wake time must also have
        // passed.
        if (waiting && hostWakeTime() <= now)
            return true;
        // A DSR change or a panel action ends the wait with false, so the caller can look again.
        if (dsrLocked(port) != dsrBefore || slotChanges_ != changesBefore)
            return false;
        if (now >= deadline)
            return waiting;
        // Sleeps until the next event that could change the outcome: the deadline, the host wake
        // time, the first carriage return reaching the reader, or a removal.
        double until = std::min(deadline, hostWakeTime());
        // the reader acts on whole lines: only a carriage return reaching it can start a reply
        for (const Timed& t : toReader_) {
            if (t.c == '\r') {
                until = std::min(until, t.at);
                break;
            }
        }
        if (removeAt_)
            until = std::min(until, *removeAt_);
        // A virtual clock is advanced directly; otherwise the wait is on changed_, which setSlot,
        // attach and detach notify.
        if (virtualClock) {
            virtualClock->sleepUntil(until);
        } else {
            // the panel may insert or remove from another thread: it wakes this wait
            changed_.wait_for(lock, std::chrono::duration<double>(until - now));
        }
    }
}

void Reader::sync() {
    const double now = clock_.now();
    while (true) {
        const double arrival = toReader_.empty() ? kNever : toReader_.front().at;
        const double removal = removeAt_.value_or(kNever);
        // Events are handled in time order. A removal wins a tie with an arrival, so a carriage
        // return arriving at the removal instant finds the slot empty.
        if (std::min(arrival, removal) > now)
            return;
        if (removal <= arrival) {
            setSlot(std::nullopt);
            continue;
        }
        const Timed in = toReader_.front();
        toReader_.pop_front();
        if (garbled_)
            continue;
        if (in.c == '\r') {
            // An overrun line becomes empty, which handleLine ignores.
            const std::string line = overrun_ ? std::string() : line_;
            clearLine();
            handleLine(line, in.at);
        } else if (line_.size() < kReaderBuffer) {
            line_ += in.c;
        } else {
            overrun_ = true;
        }
    }
}

void Reader::handleLine(const std::string& line, double at) {
    // A lone carriage return is neither recorded nor answered.
    if (line.empty())
        return;
    received_.push_back(line);
    if (received_.size() > kReceivedKept)
        received_.pop_front();
    // the acknowledgement is taken without a word
    if (line == "!")
        return;

    const bool framed = line.front() == '#';
    // A silenced line still counts toward removeAfter; with no reply, the removal comes one lag
    // after the command's carriage return.
    if (Take(faults_.silence, framed)) {
        if (CountDown(faults_.removeAfter, framed))
            scheduleRemoval(at + removalLag());
        return;
    }
    std::string wire =
        Take(faults_.errorReply, framed) ? std::string(kReplyNotResponding) : answer(line);
    // Only "#" replies are corrupted: the last two hex digits are XORed with 0x5A, so "3C" becomes
    // "66".
    if (wire.front() == '#' && Take(faults_.badChecksum, framed)) {
        const uint64_t sum = text::HexValue(wire.substr(wire.size() - 2));
        wire.replace(wire.size() - 2, 2, text::Hex(sum ^ 0x5A, 2));
    }
    wire += '\r';
    // Cutting takes precedence, and extra is not counted down on a line that is cut.
    const bool cut = CountDown(faults_.removeInReply, framed);
    if (cut) {
        // Integer halving includes the carriage return, so an 11-character wire sends 5 characters
        // and the carriage return is lost.
        wire.resize(wire.size() / 2);
    } else if (Take(faults_.extra, framed)) {
        wire += faults_.extraBytes;
    }
    // The removal falls one removalLag after the last character sent.
    const double end = send(wire, at, Take(faults_.split, framed)) + removalLag();
    if (cut)
        scheduleRemoval(end);
    if (CountDown(faults_.removeAfter, framed))
        scheduleRemoval(end);
}

// Polls are answered with "!" even with the slot empty. A frame is "#" + command + two checksum
// characters, and a "#" reply gets a checksum computed over its text after "#".
std::string Reader::answer(const std::string& line) {
    // the reader answers its polls itself, with or without a dosimeter
    if (line == "&" || line == "?")
        return "!";
    if (line.front() != '#')
        return std::string(kReplyUnknownCommand);
    // Anything shorter than "#" plus two characters cannot hold a checksum.
    if (line.size() < 3)
        return std::string(kReplyChecksumError);
    const std::string_view frame(line);
    const std::string_view command = frame.substr(1, frame.size() - 3);
    if (frame.substr(frame.size() - 2) != comm::CheckSum(command)) {
        return std::string(kReplyChecksumError);
    }
    if (!slot_)
        return std::string(kReplyNoDosimeter);
    std::string reply = Answer(*slot_, command);
    if (!reply.empty() && reply.front() == '#') {
        reply += comm::CheckSum(std::string_view(reply).substr(1));
    }
    return reply;
}

double Reader::send(const std::string& wire, double at, bool split) {
    // The reply starts one turnaround after the carriage return, or once the reader's transmitter
    // is free if that is later. With Wire timing and the carriage return at 0, the first character
    // arrives at 7.29 ms.
    const double start = std::max(at + timing_.turnaround, readerFree_);
    double t = start;
    for (std::size_t i = 0; i < wire.size(); ++i) {
        t = start + static_cast<double>(i + 1) * timing_.charSeconds;
        if (split) {
            // With a chunk of 4 and a gap of 0.1 s, characters 0–3 get no delay, 4–7 get 0.1 s,
            // 8–11 get 0.2 s, and so on.
            const std::size_t piece = i / faults_.splitChunk;  // whole pieces before this one
            t += static_cast<double>(piece) * faults_.splitGapSeconds;
        }
        // Characters beyond the host buffer are dropped, but readerFree_ still counts their wire
        // time.
        if (toHost_.size() < kHostBuffer)
            toHost_.push_back({t, wire[i]});
    }
    readerFree_ = t;
    return t;
}

double Reader::removalLag() const {
    return std::max(timing_.charSeconds, kRemovalLag);
}

void Reader::scheduleRemoval(double at) {
    // If removals are scheduled more than once, the earliest one stands.
    removeAt_ = std::min(at, removeAt_.value_or(kNever));
}

// Received characters wake a waiting program the way a UART's receive FIFO does: once 14 are
// waiting, or when the line falls idle after a burst. Waking for every single character would
// cost many times the CPU of a real port.
double Reader::hostWakeTime() const {
    constexpr std::size_t kFifoTrigger = 14;
    // The wake time is the arrival of the last character in the first run of up to 14 whose gaps
    // stay within 1.5 character times. For example, 20 back-to-back characters wake the program at
    // the 14th; a 3-character reply wakes it at the third.
    if (toHost_.empty())
        return kNever;
    const double idle = timing_.charSeconds * 1.5;  // more than one character time of silence
    double at = toHost_.front().at;
    for (std::size_t i = 1; i < toHost_.size() && i < kFifoTrigger; ++i) {
        if (toHost_[i].at - at > idle)
            break;
        at = toHost_[i].at;
    }
    return at;
}

bool Reader::dsrLocked(const SimPort* port) const {
    // DSR requires this port to be the open one and a dosimeter to be in the slot.
    return port != nullptr && port_ == port && slot_.has_value();
}

void Reader::setSlot(std::optional<Dosimeter> d) {
    // Only a removal is remembered; inserting over an occupied slot replaces that dosimeter
    // without saving it.
    if (slot_ && !d)
        takenOut_ = slot_;
    slot_ = std::move(d);
    // Any slot change cancels a pending removal, and the counter plus the notification end a
    // port's wait.
    removeAt_.reset();
    ++slotChanges_;
    changed_.notify_all();
}

void Reader::clearLine() {
    line_.clear();
    overrun_ = false;
}

}  // namespace sim
