#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace comm {

enum class Parity { None, Even, Odd, Mark, Space };

struct LineSettings {
    int baud = 4800;
    Parity parity = Parity::None;
    int dataBits = 8;
    int stopBits = 2;
};

struct OpenResult {
    bool ok = false;
    std::string error;  // why the port could not be opened, for the operator
};

// The serial line to the reader. Implementations: the real port (Qt), the in-process reader
// simulator, and the network serial server client.
class SerialPort {
  public:
    virtual ~SerialPort() = default;

    // Port parameters; they take effect when the port opens.
    virtual void setDevice(const std::string& device) = 0;  // "/dev/ttyS0", "COM3", ...
    virtual void setLineSettings(const LineSettings& s) = 0;
    virtual void setDtr(bool on) = 0;
    virtual void setRts(bool on) = 0;

    virtual OpenResult open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // The reader's DSR line. std::nullopt when the link carries no DSR line at all
    // (a pseudo-terminal, a three-wire cable).
    virtual std::optional<bool> dsr() = 0;

    // Characters received and not yet read.
    virtual int bytesAvailable() = 0;
    // One received character, or -1 when none is waiting.
    virtual int readChar() = 0;
    virtual void write(std::string_view data) = 0;

    // Blocks until a character is waiting, the DSR line may have changed, or maxSeconds have
    // passed. Returns whether a character is waiting. Never spins.
    virtual bool waitForInput(double maxSeconds) = 0;

    // Why the port closed by itself (a network connection that broke or that the server
    // closed); empty while it is open and after the program closed it.
    virtual std::string lostReason() const { return {}; }
};

}  // namespace comm
