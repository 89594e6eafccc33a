#include "link/trace.h"

#include <cerrno>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace comm {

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

std::string TraceLine(double seconds, char mark, std::string_view text) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(3) << (seconds < 0 ? 0.0 : seconds) << ' ' << mark << ' '
      << EscapeTraceText(text);
    return s.str();
}

std::unique_ptr<Trace> Trace::open(const std::string& path, Clock clock, std::string& error) {
    std::unique_ptr<Trace> t(new Trace(path, std::move(clock)));
    errno = 0;
    t->out_.open(path, std::ios::binary | std::ios::app);
    if (!t->out_) {
        const int err = errno;
        error = "The trace file " + path + " could not be opened";
        if (err != 0)
            error += std::string(": ") + std::strerror(err);
        error += ".";
        return nullptr;
    }
    return t;
}

void Trace::line(char mark, std::string_view text) {
    if (failed_)
        return;
    // The program's text files end their lines with CR LF.
    out_ << TraceLine(clock_ ? clock_() : 0.0, mark, text) << "\r\n";
    out_.flush();
    if (!out_)
        failed_ = true;
}

bool Tracing::start(const std::string& path, std::string& error) {
    stop();
    trace_ = Trace::open(path, clock_, error);
    if (!trace_)
        return false;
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
