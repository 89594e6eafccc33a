#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "link/link.h"
#include "link/serial_port.h"
#include "sim/reader.h"

namespace sim {

// The program's serial port onto a simulated reader. Many ports may view one reader (the
// program closes and reopens its port); only one is open at a time, like one serial line.
class SimPort final : public comm::SerialPort {
  public:
    explicit SimPort(std::shared_ptr<Reader> reader);
    ~SimPort() override;
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;

    void setDevice(const std::string& device) override { device_ = device; }
    void setLineSettings(const comm::LineSettings& s) override { settings_ = s; }
    void setDtr(bool on) override { dtr_ = on; }
    void setRts(bool on) override { rts_ = on; }

    // Fails while another port onto the same reader is open, or while the reader has an
    // open error set. Line settings other than 4800 baud, 8 bits, no parity open, but the
    // reader then hears only noise and never answers.
    comm::OpenResult open() override;
    void close() override;
    bool isOpen() const override { return open_; }

    // Held while the port is open and a dosimeter is in the reader.
    std::optional<bool> dsr() override;
    int bytesAvailable() override;
    int readChar() override;
    void write(std::string_view data) override;
    // Blocks on the reader's clock: virtual time moves to the next arrival, real time sleeps.
    bool waitForInput(double maxSeconds) override;

    const std::string& device() const { return device_; }
    bool dtr() const { return dtr_; }
    bool rts() const { return rts_; }
    const std::shared_ptr<Reader>& reader() const { return reader_; }

  private:
    std::shared_ptr<Reader> reader_;
    std::string device_;
    comm::LineSettings settings_;
    bool dtr_ = false;
    bool rts_ = false;
    bool open_ = false;
};

// A port factory whose ports, whatever device they are given, all view `reader`.
comm::PortFactory MakePortFactory(std::shared_ptr<Reader> reader);

}  // namespace sim
