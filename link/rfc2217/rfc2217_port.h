#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/link.h"
#include "link/rfc2217/telnet.h"
#include "link/serial_port.h"

namespace comm::rfc2217 {

// The prefix of device names that select a serial port on a network serial server.
inline constexpr std::string_view kScheme = "rfc2217://";

// True when `device` names a port on a network serial server ("rfc2217://HOST:PORT").
bool IsNetworkPortName(std::string_view device);

struct ServerAddress {
    std::string host;  // name or address; IPv6 addresses without their brackets
    std::string port;  // TCP port number, 1-65535, as digits
};

// Splits "rfc2217://HOST:PORT" (HOST may be "[v6 address]"). On failure, error says why.
std::optional<ServerAddress> ParseNetworkPortName(std::string_view device, std::string& error);

// Seconds; the defaults suit a serial server on a local network.
struct Timeouts {
    double connect = 5.0;    // TCP connection
    double negotiate = 5.0;  // the server's agreement to the COM-PORT option
    double send = 5.0;       // a write the server does not take
};

// A serial port on a network serial server, reached over TCP with the Telnet COM-PORT option
// (RFC 2217). Qt-free: POSIX sockets and poll(), so waits block in the kernel like the local port
// and the client runs in any test without an event loop.
class Rfc2217Port final : public SerialPort {
  public:
    explicit Rfc2217Port(const Timeouts& timeouts = {});
    ~Rfc2217Port() override;
    Rfc2217Port(const Rfc2217Port&) = delete;
    Rfc2217Port& operator=(const Rfc2217Port&) = delete;

    void setDevice(const std::string& device) override { device_ = device; }
    void setLineSettings(const LineSettings& s) override { settings_ = s; }
    void setDtr(bool on) override { dtr_ = on; }
    void setRts(bool on) override { rts_ = on; }

    OpenResult open() override;
    void close() override;
    // False once the server has closed the connection or it broke.
    bool isOpen() const override { return fd_ >= 0; }

    // DSR as last notified by the server; low until the first notification and when closed.
    std::optional<bool> dsr() override;
    int bytesAvailable() override;
    int readChar() override;
    void write(std::string_view data) override;
    bool waitForInput(double maxSeconds) override;

    // Why the connection ended, when it ended by itself.
    std::string lostReason() const override { return lostReason_; }

  private:
    // Takes in what the server has sent, waiting at most timeoutMs for the first of it.
    void pump(int timeoutMs);
    // Appends received data to the input, within its cap.
    void take(std::string_view data);
    void handle(const std::vector<TelnetDecoder::Command>& commands);
    // Sends all of `bytes`, waiting at most maxWait seconds (and not past the phase's deadline)
    // for room; a server that does not take them is lost.
    bool sendRaw(std::string_view bytes, double maxWait);
    bool sendRaw(std::string_view bytes) { return sendRaw(bytes, timeouts_.send); }
    void lose(std::string reason);
    void closeSocket();
    std::string connectTo(const ServerAddress& address);  // error text, empty on success
    std::string negotiate();                              // error text, empty on success
    size_t available() const { return input_.size() - readPos_; }

    static constexpr size_t kChunk = 4096;
    static constexpr double kNoDeadline = std::numeric_limits<double>::infinity();

    Timeouts timeouts_;
    std::string device_;
    LineSettings settings_;
    bool dtr_ = false;
    bool rts_ = false;

    int fd_ = -1;
    TelnetDecoder decoder_;
    OptionNegotiator negotiator_;
    std::string input_;  // received data not yet read, from readPos_
    size_t readPos_ = 0;
    // What the decoder gives for one chunk; kept to reuse their storage.
    std::string data_;
    std::vector<TelnetDecoder::Command> commands_;
    // The end of the current negotiation phase: reading and sending stop there.
    double deadline_ = kNoDeadline;
    bool dsr_ = false;
    bool dsrChanged_ = false;
    bool rtsConfirmed_ = false;
    std::string lostReason_;
};

// A factory that opens "rfc2217://" names with Rfc2217Port and hands every other name to
// `inner`.
PortFactory WithNetworkPorts(PortFactory inner);

}  // namespace comm::rfc2217
