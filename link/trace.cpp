/*
 * Writes the protocol trace: each observed transmission, reception or event becomes one
 * timestamped, escaped line appended to a file. Trace::open opens the file without blocking, line
 * formats each entry with TraceLine and writes it whole, and fail closes the file, stops all later
 * writes and tells the handler once. Tracing registers a Trace with its link as an observer on
 * start, and unregisters and destroys it on stop.
 */
#include "link/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace comm {

// Example: "A\r" becomes "A\x0D" and byte 0xFF becomes "\xFF". A backslash is printable and passes
// as it is.
std::string EscapeTraceText(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            out += "\\x";
            out += kDigits[c >> 4];
            out += kDigits[c & 0xF];
        }
    }
    return out;
}

// Negative times print as 0.000. Example: 1.23456, mark '<' and text "OK" give "1.235 < OK".
std::string TraceLine(double seconds, char mark, std::string_view text) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(3) << (seconds < 0 ? 0.0 : seconds) << ' ' << mark << ' '
      << EscapeTraceText(text);
    return s.str();
}

namespace {
// POSIX reports ENXIO when a FIFO is opened non-blocking for writing with no reader, and EAGAIN
// when a non-blocking write finds it full.
std::string reason(int err) {
    // what the system says for a pipe without a reader ("No such device or address") does not
    // tell the operator anything
    if (err == ENXIO)
        return "no program reads from it";
    if (err == EAGAIN || err == EWOULDBLOCK)
        return "it does not take data as fast as the program writes";
    return std::strerror(err);
}
}  // namespace

std::unique_ptr<Trace> Trace::open(const std::string& path, Clock clock, std::string& error) {
    std::unique_ptr<Trace> t(new Trace(path, std::move(clock)));
    // Non-blocking, so that a pipe cannot hold the program: opening one nobody reads fails.
    t->fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (t->fd_ < 0) {
        error = "The trace file " + path + " could not be opened: " + reason(errno) + ".";
        return nullptr;
    }
    return t;
}

Trace::~Trace() {
    if (fd_ >= 0)
        ::close(fd_);
}

void Trace::line(char mark, std::string_view text) {
    if (failed_)
        return;
    // The program's text files end their lines with CR LF.
    const std::string out = TraceLine(clock_ ? clock_() : 0.0, mark, text) + "\r\n";
    std::string_view rest = out;
    while (!rest.empty()) {
        // Partial writes are continued from where they stopped. A write that returns zero is
        // treated as EIO, so the loop cannot spin.
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            return;
        }
        rest.remove_prefix(static_cast<size_t>(n));
    }
}

// Because failed_ is set first, line returns at once from then on, so the handler is called only
// once.
void Trace::fail(int err) {
    failed_ = true;
    ::close(fd_);
    fd_ = -1;
    if (onFailure_) {
        onFailure_("The protocol trace could not be written to " + path_ + ": " + reason(err) +
                   ". Tracing has stopped.");
    }
}

bool Tracing::start(const std::string& path, std::string& error) {
    // The running trace is unregistered and destroyed before a new one is opened. If the open then
    // fails, nothing traces.
    stop();
    trace_ = Trace::open(path, clock_, error);
    if (!trace_)
        return false;
    trace_->onFailure(onFailure_);
    // The link keeps only a raw pointer, while trace_ owns the object, so stop must unregister
    // before resetting.
    link_.addObserver(trace_.get());
    return true;
}

void Tracing::stop() {
    if (!trace_)
        return;
    link_.removeObserver(trace_.get());
    trace_.reset();
}

}  // namespace comm
