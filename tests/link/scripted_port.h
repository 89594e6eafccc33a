#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "link/serial_port.h"

namespace comm::testing {

// A serial port that plays a script in virtual time. Each step names the exact bytes the link
// must write next and the reply pieces that arrive after that write; any other write fails the
// test. Waiting for input moves the virtual clock to the next arrival.
class ScriptedPort : public SerialPort {
  public:
    explicit ScriptedPort(core::VirtualClock& clock) : clock_(clock) {}
    ~ScriptedPort() override;

    // The next write must be exactly `sent` (carriage return included).
    ScriptedPort& expect(std::string sent);
    // A piece of the reply to the last expected write, arriving `delay` s after that write.
    ScriptedPort& reply(std::string text, double delay = 0.05);
    // Runs once the last character of the last expected write's reply has been read.
    ScriptedPort& then(std::function<void()> action);

    // Characters arriving `delay` s from now, unasked.
    void arrive(const std::string& text, double delay = 0);

    // The connection ends by itself (a network port): closed, with `reason` as lostReason().
    void lose(std::string reason) {
        open_ = false;
        lost_ = std::move(reason);
    }

    // Whether every expected write has happened.
    bool finished() const { return steps_.empty(); }
    std::string pending() const;

    // A port that forwards to this one, for a PortFactory (the link owns what it opens).
    std::unique_ptr<SerialPort> handle();

    // The line state the link set, and what it sees.
    std::string device;
    LineSettings settings{0, Parity::Mark, 0, 0};  // nothing the link would set
    bool dtr = false;
    bool rts = false;
    std::optional<bool> dsrLine = true;
    OpenResult openResult{true, {}};
    int opens = 0;
    std::vector<std::string> written;  // every write, as written

    void setDevice(const std::string& d) override { device = d; }
    void setLineSettings(const LineSettings& s) override { settings = s; }
    void setDtr(bool on) override { dtr = on; }
    void setRts(bool on) override { rts = on; }
    OpenResult open() override;
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    std::optional<bool> dsr() override { return dsrLine; }
    int bytesAvailable() override;
    int readChar() override;
    void write(std::string_view data) override;
    bool waitForInput(double maxSeconds) override;
    std::string lostReason() const override { return open_ ? std::string() : lost_; }

  private:
    struct Piece {
        double delay;
        std::string text;
    };
    struct Step {
        std::string sent;
        std::vector<Piece> pieces;
        std::function<void()> then;
    };
    struct Incoming {
        double at;
        char c;
        std::function<void()> after;  // runs when this character is read
    };
    void queue(double at, const std::string& text, std::function<void()> after);

    core::VirtualClock& clock_;
    std::deque<Step> steps_;
    std::deque<Incoming> input_;  // in order of arrival
    bool open_ = false;
    std::string lost_;
};

// "#" + body + its checksum + carriage return: a reply line the link accepts.
std::string DataLine(const std::string& body);

// Control characters shown as <CR>, <LF>, <xx> for failure messages.
std::string Visible(std::string_view s);

}  // namespace comm::testing
