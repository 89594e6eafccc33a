#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/shared_state.h"
#include "link/link_observer.h"
#include "link/serial_port.h"

// The reader link lives in namespace comm (the folder is link/): a namespace called "link"
// would clash with the POSIX function link() that system headers declare globally.
namespace comm {

// How often an exchange sends its frame before it gives up: the first time and three repeats.
inline constexpr int kExchangeAttempts = 4;

// Makes the port for a device name ("/dev/ttyS0", "rfc2217://host:port", the simulator, ...).
using PortFactory = std::function<std::unique_ptr<SerialPort>(const std::string& device)>;

// The reader link: owns the serial port (the hidden frmComm of the old program) and does every
// conversation with the reader on the interface thread.
class Link {
  public:
    Link(core::Host& host, core::SharedState& state, PortFactory factory);
    ~Link();

    // frmComm load / unload: open the port named by the settings with 4800,n,8,2, DTR and RTS;
    // a failure is reported to the observers (the port stays closed). Unload closes it.
    void openPort();
    void closePort();
    bool portOpen() const;
    // The device the settings name: PortDevice when given, else the system's name for ComPort.
    std::string deviceName() const;

    // Treat a link without a DSR line as ready (service console option).
    void setAssumeReady(bool on) { assumeReady_ = on; }

    void addObserver(LinkObserver* o);
    void removeObserver(LinkObserver* o);

    // The reader's DSR: a dosimeter is in the reader. False when the port is not open. A port
    // that closed by itself (a lost network connection) is reported once, as such.
    bool ReaderReady();
    // Why the port closed by itself; empty while it is open or was closed by the program.
    std::string lostReason() const;
    void FlushInput();
    void WaitSeconds(double seconds);
    bool ReadReply(std::string& reply);
    // Running out of attempts without a usable line is reported to the observers.
    bool Exchange(const std::string& frame, std::string& reply);

    // The reader poll "&" with up to four repeats "?": true when the reader answered "!".
    bool CheckReader();

    SerialPort* port() { return port_.get(); }

  private:
    void write(const std::string& text);  // text plus carriage return
    void statusSent(const std::string& text);
    void statusReply(const std::string& text);
    void traceEvent(const std::string& what);
    void fail(LinkFailure failure, const std::string& detail);

    core::Host& host_;
    core::SharedState& state_;
    PortFactory factory_;
    std::unique_ptr<SerialPort> port_;
    std::vector<LinkObserver*> observers_;
    bool assumeReady_ = false;
    bool lastDsr_ = false;
    bool lossReported_ = false;  // the port's loss was told; cleared when a port opens
};

}  // namespace comm
