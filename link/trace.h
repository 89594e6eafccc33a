#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "link/link.h"
#include "link/link_observer.h"

namespace comm {

// Printable ASCII as it is; every other byte as \xHH.
std::string EscapeTraceText(std::string_view text);

// One trace line without its line end: seconds with three decimals, the mark and the text.
std::string TraceLine(double seconds, char mark, std::string_view text);

// The protocol trace: one line per transmission ("T > TEXT"), received line ("T < TEXT") and
// link event ("T ! WHAT"), appended to a file and flushed as it happens. It sees only reader
// traffic, so nothing the operator types into the program's own dialogs reaches it.
class Trace final : public LinkObserver {
  public:
    // Seconds since the program started.
    using Clock = std::function<double()>;

    // Opens `path` for appending; nullptr with `error` set when it cannot be opened.
    static std::unique_ptr<Trace> open(const std::string& path, Clock clock, std::string& error);

    const std::string& path() const { return path_; }
    // A line could not be written (disk full, file removed from a network share...).
    bool failed() const { return failed_; }

    void wrote(const std::string& data) override { line('>', data); }
    void received(const std::string& raw) override { line('<', raw); }
    void event(const std::string& what) override { line('!', what); }

  private:
    Trace(std::string path, Clock clock) : path_(std::move(path)), clock_(std::move(clock)) {}
    void line(char mark, std::string_view text);

    std::string path_;
    Clock clock_;
    std::ofstream out_;
    bool failed_ = false;
};

// Starts and stops the trace of one link; the --trace option and the Options menu share it.
class Tracing {
  public:
    Tracing(Link& link, Trace::Clock clock) : link_(link), clock_(std::move(clock)) {}
    ~Tracing() { stop(); }
    Tracing(const Tracing&) = delete;
    Tracing& operator=(const Tracing&) = delete;

    // Ends a running trace, then traces into `path`. On failure nothing traces and `error` says
    // why.
    bool start(const std::string& path, std::string& error);
    void stop();
    bool active() const { return trace_ != nullptr; }
    // The file being traced into; empty when off.
    std::string path() const { return trace_ ? trace_->path() : std::string(); }

  private:
    Link& link_;
    Trace::Clock clock_;
    std::unique_ptr<Trace> trace_;
};

}  // namespace comm
