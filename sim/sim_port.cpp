/*
 * Forwards each serial-port call to a shared Reader and passes this port along so the reader can
 * tell ports apart. The open_ flag gates every call. A closed port reads -1, has 0 bytes, drops
 * writes, never waits and reports dsr() as false. The destructor closes the port so that the
 * reader is detached.
 */
#include "sim/sim_port.h"

namespace sim {

SimPort::SimPort(std::shared_ptr<Reader> reader) : reader_(std::move(reader)) {}

SimPort::~SimPort() {
    close();
}

comm::OpenResult SimPort::open() {
    if (open_)
        return {true, {}};
    comm::OpenResult result = reader_->attach(this, device_, settings_);
    // A refused attach leaves open_ false, so a later open() tries again.
    open_ = result.ok;
    return result;
}

void SimPort::close() {
    if (!open_)
        return;
    reader_->detach(this);
    open_ = false;
}

std::optional<bool> SimPort::dsr() {
    return open_ && reader_->dsr(this);
}

int SimPort::bytesAvailable() {
    return open_ ? reader_->bytesAvailable(this) : 0;
}

int SimPort::readChar() {
    return open_ ? reader_->readChar(this) : -1;
}

void SimPort::write(std::string_view data) {
    if (open_)
        reader_->write(this, data);
}

bool SimPort::waitForInput(double maxSeconds) {
    return open_ && reader_->waitForInput(this, maxSeconds);
}

comm::PortFactory MakePortFactory(std::shared_ptr<Reader> reader) {
    return [reader](const std::string& device) -> std::unique_ptr<comm::SerialPort> {
        auto port = std::make_unique<SimPort>(reader);
        port->setDevice(device);
        return port;
    };
}

}  // namespace sim
