#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/host.h"

namespace comm::rfc2217::testing {

// A process for the tests (a server, or the service console): its stdin takes commands, its stdout
// and stderr are read as lines. Ended (TERM, then waited for) when the object goes.
class ServerProcess {
  public:
    explicit ServerProcess(std::vector<std::string> argv);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool running() const { return pid_ > 0; }
    // The next output line, waiting at most `seconds`.
    std::optional<std::string> readLine(double seconds = 5.0);
    // Reads lines until one begins with `prefix`; returns it, or nothing after `seconds`.
    std::optional<std::string> waitFor(const std::string& prefix, double seconds = 5.0);
    // Every line read so far.
    const std::vector<std::string>& lines() const { return lines_; }
    void command(const std::string& line);
    // Ends the process's input.
    void closeInput();
    // Waits for the process to end (after its output has ended) and gives its exit status.
    int exitStatus();

  private:
    int pid_ = -1;
    int in_ = -1;   // the server's stdin
    int out_ = -1;  // its stdout and stderr
    std::string pending_;
    std::vector<std::string> lines_;
};

// The scripted reader behind an RFC 2217 server, on a free port of 127.0.0.1.
struct ReaderServer {
    ReaderServer();
    ServerProcess process;
    int port = 0;
    std::string device() const { return "rfc2217://127.0.0.1:" + std::to_string(port); }
};

// A TCP port of 127.0.0.1 that nobody listens on at the moment.
int FreeTcpPort();

// Debian's Python with python3-serial, and pyserial's example RFC 2217 server.
inline constexpr const char* kPython = "/usr/bin/python3";
inline constexpr const char* kExampleServer =
    "/usr/share/doc/python3-serial/examples/rfc2217_server.py";

// A host on the real clock for the link in tests against a real server. There are no window
// events: processEvents just waits.
class RealTimeHost final : public core::Host {
  public:
    double now() override;
    core::DateTime localTime() override { return {}; }
    void processEvents(double maxWaitSeconds = 0) override;
    core::Answer message(const core::Message& m) override {
        messages.push_back(m);
        return core::Answer::Ok;
    }
    void beep() override { ++beeps; }
    void setBusyCursor(bool) override {}
    core::TimerId startTimer(int, std::function<void()>) override { return 0; }
    void stopTimer(core::TimerId) override {}
    void windowLoaded(core::Window&) override {}
    void windowShown(core::Window&, bool) override {}
    void windowUnloaded(core::Window&) override {}

    std::vector<core::Message> messages;
    int beeps = 0;
};

}  // namespace comm::rfc2217::testing
