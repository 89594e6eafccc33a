#pragma once

#include <memory>
#include <string>

#include "link/serial_port.h"

namespace comm {

// The real serial port, on Qt's QSerialPort. Works without a running event loop: reads pull
// from the device directly and waits block in the device. Create and use it on one thread,
// after the application object exists.
std::unique_ptr<SerialPort> MakeQtSerialPort(const std::string& device);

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
