/*
 * Drives the serial exchange with the reader. It opens the port at 4800 baud with 8 data bits and
 * 2 stop bits, reads lines ending in a carriage return with a timeout, and sends commands with
 * retries. Reads and waits keep the host's event loop and windows running. Each step is reported
 * to the registered LinkObservers, which are held as raw pointers and not owned. Readiness comes
 * from the port's DSR, or from assumeReady_ when the port cannot tell, and is checked again before
 * and during every read and exchange.
 */
#include "link/link.h"

#include <algorithm>

#include "link/frame.h"

namespace comm {

namespace {
constexpr double kReadTimeout = 2.0;   // s from the start of a read to its carriage return
constexpr double kRetryPause = 1.0;    // s between attempts of an exchange
constexpr int kFlushCount = 500;       // characters thrown away by FlushInput
constexpr double kRepaintSlice = 0.1;  // s; the longest a read waits without a repaint
// A line longer than this cannot be a reply (a 2 s read at 4800 baud holds about 870
// characters); it is consumed and rejected instead of being kept.
constexpr size_t kMaxLine = 4096;
}  // namespace

Link::Link(core::Host& host, core::SharedState& state, PortFactory factory)
    : host_(host), state_(state), factory_(std::move(factory)) {}

Link::~Link() {
    if (port_ && port_->isOpen())
        port_->close();
}

// An explicit device name wins. Otherwise ComPort 1 maps to COM1 on Windows and to /dev/ttyS0
// elsewhere, and 0 or less gives no device.
std::string Link::deviceName() const {
    if (!state_.PortDevice.empty())
        return state_.PortDevice;
    if (state_.ComPort <= 0)
        return {};
#ifdef _WIN32
    return "COM" + std::to_string(state_.ComPort);
#else
    return "/dev/ttyS" + std::to_string(state_.ComPort - 1);
#endif
}

void Link::openPort() {
    // Any previous port is closed first, and the DSR and loss flags are reset so the new port
    // reports its own changes.
    closePort();
    state_.CmdString = "?";
    lastDsr_ = false;
    lossReported_ = false;
    const std::string device = deviceName();
    OpenResult result;
    if (device.empty()) {
        result.error = "Invalid Port Number";
    } else {
        port_ = factory_(device);
        if (!port_) {
            result.error = "Invalid Port Number";
        } else {
            port_->setDevice(device);
            port_->setLineSettings(LineSettings{4800, Parity::None, 8, 2});
            port_->setDtr(true);
            port_->setRts(true);
            result = port_->open();
        }
    }
    if (!result.ok) {
        // On failure the port object is dropped, so portOpen() reports false.
        port_.reset();
        traceEvent("open-failed " + device + ": " + result.error);
        fail(LinkFailure::PortNotOpened, result.error);
        return;
    }
    traceEvent("open " + device);
}

void Link::closePort() {
    if (!port_)
        return;
    if (port_->isOpen())
        port_->close();
    port_.reset();
    traceEvent("close");
}

bool Link::portOpen() const {
    return port_ && port_->isOpen();
}

void Link::addObserver(LinkObserver* o) {
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end()) {
        observers_.push_back(o);
    }
}

void Link::removeObserver(LinkObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

std::string Link::lostReason() const {
    // A reason exists only for a port object that is still held but no longer open.
    return port_ && !port_->isOpen() ? port_->lostReason() : std::string();
}

bool Link::ReaderReady() {
    bool ready = false;
    if (portOpen()) {
        const std::optional<bool> dsr = port_->dsr();
        // When the port cannot report DSR, assumeReady_ decides.
        ready = dsr ? *dsr : assumeReady_;
    }
    // lossReported_ limits the loss report to once per open, and openPort resets it.
    if (!ready && !lossReported_) {
        if (const std::string reason = lostReason(); !reason.empty()) {
            lossReported_ = true;
            traceEvent("connection-lost: " + reason);
            fail(LinkFailure::ConnectionLost,
                 "The connection to the reader at " + deviceName() + " was lost: " + reason + ".");
        }
    }
    // Only changes of readiness are traced.
    if (ready != lastDsr_) {
        lastDsr_ = ready;
        traceEvent(ready ? "dsr-high" : "dsr-low");
    }
    return ready;
}

void Link::FlushInput() {
    if (!portOpen())
        return;
    // The readChar results are discarded; the loop makes a fixed number of reads whatever arrives.
    for (int i = 0; i < kFlushCount; ++i)
        port_->readChar();
}

void Link::WaitSeconds(double seconds) {
    const double start = host_.now();
    double elapsed = host_.now() - start;
    // Events are processed, with the remaining time as the limit, until the whole pause has
    // passed.
    while (elapsed < seconds) {
        host_.processEvents(seconds - elapsed);
        elapsed = host_.now() - start;
    }
}

bool Link::ReadReply(std::string& reply) {
    if (!ReaderReady()) {
        traceEvent("not-ready");
        return false;
    }
    std::string buffer;
    bool overlong = false;
    reply.clear();
    const double start = host_.now();
    // The timeout runs from the start of the read, not from the last character received.
    while (true) {
        const double elapsed = host_.now() - start;
        if (elapsed >= kReadTimeout) {
            traceEvent("timeout");
            return false;
        }
        if (!ReaderReady()) {
            traceEvent("not-ready");
            return false;
        }
        if (port_->bytesAvailable() <= 0) {
            // the read takes no input, but the windows repaint between short waits
            port_->waitForInput(std::min(kReadTimeout - elapsed, kRepaintSlice));
            host_.updateWindows();
            continue;
        }
        const int c = port_->readChar();
        // A negative readChar result is no character and is skipped.
        if (c < 0)
            continue;
        if (c == '\r')
            break;
        // Past kMaxLine, the rest of the line is read and dropped up to the carriage return, and
        // the line is then rejected as TooLong.
        if (buffer.size() < kMaxLine) {
            buffer += static_cast<char>(c);
        } else {
            overlong = true;
        }
    }
    // Observers see every complete line as received, before its check and even when it is
    // rejected.
    for (LinkObserver* o : observers_)
        o->received(buffer);
    std::string accepted;
    const ReplyCheck check = overlong ? ReplyCheck::TooLong : CheckReplyLine(buffer, accepted);
    if (check != ReplyCheck::Accepted) {
        traceEvent(std::string("rejected: ") + Describe(check));
        return false;
    }
    reply = accepted;
    // Only accepted replies reach statusReply.
    statusReply(reply);
    return true;
}

bool Link::Exchange(const std::string& frame, std::string& reply) {
    if (!ReaderReady()) {
        traceEvent("not-ready");
        return false;
    }
    reply.clear();
    int attempts = 0;
    while (true) {
        // Input is flushed before every attempt, so a late reply to an earlier attempt is not
        // taken as the answer.
        FlushInput();
        if (!ReaderReady()) {
            traceEvent("not-ready");
            return false;
        }
        write(frame);
        // Frames starting with '!' are written but not shown as status.
        if (frame.empty() || frame.front() != '!')
            statusSent(frame);
        // the acknowledgement expects no reply
        if (frame == "!")
            return false;

        std::string line;
        if (!ReadReply(line)) {
            // A failed read counts as an attempt; once kExchangeAttempts is reached, NoReply is
            // reported with the frame.
            if (++attempts >= kExchangeAttempts) {
                reply = line;
                fail(LinkFailure::NoReply, frame);
                return false;
            }
            WaitSeconds(kRetryPause);
            continue;
        }
        // A reply starting with '%' is retried like a missing one. When attempts run out, it is
        // left in reply and false is returned with no failure reported.
        if (!line.empty() && line.front() == '%') {
            reply = line;
            if (++attempts >= kExchangeAttempts)
                return false;
            WaitSeconds(kRetryPause);
            continue;
        }
        reply = line;
        return true;
    }
}

bool Link::CheckReader() {
    // Starts with "&", then writes up to four more "?" while no '!' reply comes, which makes five
    // reads in all.
    write("&");
    statusSent("?");
    host_.processEvents(0);
    for (int repeats = 0;; ++repeats) {
        std::string reply;
        if (ReadReply(reply) && !reply.empty() && reply.front() == '!')
            return true;
        if (repeats > 3)
            return false;
        write("?");
        statusSent("?");
    }
}

void Link::write(const std::string& text) {
    if (!portOpen())
        return;
    // Every written text gets its carriage return here, while observers see it without one.
    port_->write(text + "\r");
    for (LinkObserver* o : observers_)
        o->wrote(text);
}

void Link::statusSent(const std::string& text) {
    for (LinkObserver* o : observers_)
        o->statusSent(text);
}

void Link::statusReply(const std::string& text) {
    for (LinkObserver* o : observers_)
        o->statusReply(text);
}

void Link::traceEvent(const std::string& what) {
    for (LinkObserver* o : observers_)
        o->event(what);
}

void Link::fail(LinkFailure failure, const std::string& detail) {
    for (LinkObserver* o : observers_)
        o->linkFailed(failure, detail);
}

}  // namespace comm
