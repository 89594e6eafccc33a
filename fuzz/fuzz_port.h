#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "link/serial_port.h"

namespace fuzz {

// A reader that answers the k-th write with the k-th scripted piece, `delay` s later. Everything
// arrives in virtual time; the link cannot tell it from a real reader.
class FuzzPort : public comm::SerialPort {
  public:
    explicit FuzzPort(core::VirtualClock& clock) : clock_(clock) {}

    void answer(double delay, std::string text) { answers_.emplace_back(delay, std::move(text)); }
    void arrive(const std::string& text) { queue(clock_.now(), text); }
    int writes = 0;

    void setDevice(const std::string&) override {}
    void setLineSettings(const comm::LineSettings&) override {}
    void setDtr(bool) override {}
    void setRts(bool) override {}
    comm::OpenResult open() override {
        open_ = true;
        return {true, {}};
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    std::optional<bool> dsr() override { return true; }
    int bytesAvailable() override {
        // arrival times never decrease, so the arrived part only grows
        const double now = clock_.now();
        while (arrived_ < input_.size() && input_[arrived_].at <= now)
            ++arrived_;
        return static_cast<int>(arrived_ - head_);
    }
    int readChar() override {
        if (bytesAvailable() == 0)
            return -1;
        return static_cast<unsigned char>(input_[head_++].c);
    }
    void write(std::string_view) override {
        if (static_cast<size_t>(writes) < answers_.size()) {
            const auto& [delay, text] = answers_[static_cast<size_t>(writes)];
            queue(clock_.now() + delay, text);
        }
        ++writes;
    }
    bool waitForInput(double maxSeconds) override {
        const double now = clock_.now();
        if (bytesAvailable() > 0)
            return true;
        if (!(maxSeconds > 0))
            return false;
        if (head_ < input_.size() && input_[head_].at <= now + maxSeconds) {
            clock_.sleepUntil(input_[head_].at);
            return true;
        }
        clock_.sleepUntil(now + maxSeconds);
        return false;
    }

  private:
    struct Incoming {
        double at;
        char c;
    };
    core::VirtualClock& clock_;
    std::vector<std::pair<double, std::string>> answers_;
    void queue(double at, const std::string& text) {
        if (!input_.empty())
            at = std::max(at, input_.back().at);
        for (char c : text)
            input_.push_back({at, c});
    }

    std::vector<Incoming> input_;
    size_t head_ = 0;     // next character to read
    size_t arrived_ = 0;  // end of the characters that have arrived
    bool open_ = false;
};

}  // namespace fuzz
