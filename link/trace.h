#pragma once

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
// link event ("T ! WHAT"), appended to a file and written as it happens. It sees only reader
// traffic, so nothing the operator types into the program's own dialogs reaches it. The file is
// opened and written without blocking: a pipe nobody reads, or one that is full, is a failure,
// never a wait.
class Trace final : public LinkObserver {
  public:
    // Seconds since the program started.
    using Clock = std::function<double()>;
    // Told once, with the message for the operator, when a line cannot be written.
    using FailureHandler = std::function<void(const std::string& error)>;

    // Opens `path` for appending; nullptr with `error` set when it cannot be opened.
    static std::unique_ptr<Trace> open(const std::string& path, Clock clock, std::string& error);
    ~Trace() override;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    const std::string& path() const { return path_; }
    // A line could not be written (disk full, file removed from a network share...): the file
    // is closed and nothing more is written.
    bool failed() const { return failed_; }
    void onFailure(FailureHandler handler) { onFailure_ = std::move(handler); }

    void wrote(const std::string& data) override { line('>', data); }
    void received(const std::string& raw) override { line('<', raw); }
    void event(const std::string& what) override { line('!', what); }

  private:
    Trace(std::string path, Clock clock) : path_(std::move(path)), clock_(std::move(clock)) {}
    void line(char mark, std::string_view text);
    void fail(int err);

    std::string path_;
    Clock clock_;
    int fd_ = -1;
    bool failed_ = false;
    FailureHandler onFailure_;
};

// Starts and stops the trace of one link; the --trace option and the Options menu share it. A
// trace whose file fails stops by itself and `onFailure` is told once.
class Tracing {
  public:
    Tracing(Link& link, Trace::Clock clock, Trace::FailureHandler onFailure = {})
        : link_(link), clock_(std::move(clock)), onFailure_(std::move(onFailure)) {}
    ~Tracing() { stop(); }
    Tracing(const Tracing&) = delete;
    Tracing& operator=(const Tracing&) = delete;

    // Ends a running trace, then traces into `path`. On failure nothing traces and `error` says
    // why.
    bool start(const std::string& path, std::string& error);
    void stop();
    bool active() const { return trace_ != nullptr && !trace_->failed(); }
    // The file being traced into; empty when off.
    std::string path() const { return active() ? trace_->path() : std::string(); }

  private:
    Link& link_;
    Trace::Clock clock_;
    Trace::FailureHandler onFailure_;
    // A failed trace stays registered, writing nothing, until the next start or stop: it fails
    // while the link is telling its observers.
    std::unique_ptr<Trace> trace_;
};

}  // namespace comm
