#pragma once

#include <memory>
#include <string>

#include "link/serial_port.h"

namespace comm {

// The real serial port, on Qt's QSerialPort. Works without a running event loop: reads pull
// from the device directly and waits block in the device. Create and use it on one thread,
// after the application object exists. The link names the device before it opens the port.
std::unique_ptr<SerialPort> MakeQtSerialPort();
// The same as a factory for the link (any device name is a local port).
std::unique_ptr<SerialPort> MakeQtSerialPortFor(const std::string& device);

// The application object the Qt serial port needs, for a program without windows. Does nothing
// when one exists already.
class QtSerialRuntime {
  public:
    QtSerialRuntime();
    ~QtSerialRuntime();
    QtSerialRuntime(const QtSerialRuntime&) = delete;
    QtSerialRuntime& operator=(const QtSerialRuntime&) = delete;

  private:
    struct App;
    std::unique_ptr<App> app_;
};

}  // namespace comm
