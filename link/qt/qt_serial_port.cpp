#include "link/qt/qt_serial_port.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QSerialPort>

#if defined(Q_OS_UNIX)
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include "link/port_errors.h"

namespace comm {

namespace {

// With a DSR line, waits are cut into slices of this length so that a removed dosimeter is
// noticed promptly (QSerialPort cannot wait for a modem-line change).
constexpr int kDsrSliceMs = 100;
// What the port keeps of received characters nobody has read. A reply line is under a
// thousand characters, so a full buffer means the device talked while no exchange waited (the
// window system's event loop takes in what arrives): that backlog is dropped whole, and what
// arrives beyond the buffer meanwhile stays in the driver, which keeps a few kilobytes at most.
constexpr qint64 kReadBufferSize = 4096;

QSerialPort::Parity toQt(comm::Parity parity) {
    switch (parity) {
        case comm::Parity::Even:
            return QSerialPort::EvenParity;
        case comm::Parity::Odd:
            return QSerialPort::OddParity;
        case comm::Parity::Mark:
            return QSerialPort::MarkParity;
        case comm::Parity::Space:
            return QSerialPort::SpaceParity;
        case comm::Parity::None:
            break;
    }
    return QSerialPort::NoParity;
}

// Why the port did not open, from Qt's error and, on Unix, from the device itself: Qt reports a
// busy device, and a lock file it cannot create (a name too long for one, say), as a
// permission error too. systemText is replaced by the system's own reason where that says more.
OpenFailure classify(QSerialPort::SerialPortError error, const std::string& device,
                     std::string& systemText) {
    switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return OpenFailure::NotFound;
        case QSerialPort::PermissionError: {
#if defined(Q_OS_UNIX)
            if (::access(device.c_str(), R_OK | W_OK) == 0)
                return OpenFailure::InUse;
            const int err = errno;
            if (err == ENOENT || err == ENOTDIR)
                return OpenFailure::NotFound;
            if (err != EACCES && err != EPERM && err != EROFS) {
                systemText = std::strerror(err);
                return OpenFailure::Other;
            }
#endif
            return OpenFailure::PermissionDenied;
        }
        default:
            return OpenFailure::Other;
    }
}

class QtSerialPort final : public SerialPort {
  public:
    void setDevice(const std::string& device) override { device_ = device; }
    void setLineSettings(const LineSettings& s) override { settings_ = s; }
    void setDtr(bool on) override {
        dtr_ = on;
        if (port_.isOpen())
            applyLine(&QSerialPort::setDataTerminalReady, on);
    }
    void setRts(bool on) override {
        rts_ = on;
        if (port_.isOpen())
            applyLine(&QSerialPort::setRequestToSend, on);
    }

    OpenResult open() override {
        if (port_.isOpen())
            return {true, {}};
        port_.setPortName(QString::fromStdString(device_));
        port_.setBaudRate(settings_.baud);
        port_.setParity(toQt(settings_.parity));
        port_.setDataBits(static_cast<QSerialPort::DataBits>(std::clamp(settings_.dataBits, 5, 8)));
        port_.setStopBits(settings_.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
        port_.setFlowControl(QSerialPort::NoFlowControl);
        port_.setReadBufferSize(kReadBufferSize);
        if (!port_.open(QIODevice::ReadWrite)) {
            const auto error = port_.error();
            std::string text = port_.errorString().toStdString();
            port_.clearError();
            const OpenFailure kind = classify(error, device_, text);
            return {false, DescribeOpenFailure(kind, device_, text)};
        }
        // A pseudo-terminal or a three-wire adapter has no modem lines: the link still works.
        applyLine(&QSerialPort::setDataTerminalReady, dtr_);
        applyLine(&QSerialPort::setRequestToSend, rts_);
        hasDsr_ = true;
        dsr();
        return {true, {}};
    }

    void close() override {
        if (port_.isOpen())
            port_.close();
        port_.clearError();
    }
    bool isOpen() const override { return port_.isOpen(); }

    std::optional<bool> dsr() override {
        if (!port_.isOpen())
            return false;
        if (!hasDsr_)
            return std::nullopt;
        const auto pins = port_.pinoutSignals();
        const auto error = port_.error();
        if (error == QSerialPort::UnsupportedOperationError) {
            port_.clearError();
            hasDsr_ = false;
            return std::nullopt;
        }
        if (error != QSerialPort::NoError) {
            // an unplugged adapter: no reader
            port_.clearError();
            return false;
        }
        return pins.testFlag(QSerialPort::DataSetReadySignal);
    }

    int bytesAvailable() override {
        if (!port_.isOpen())
            return 0;
        dropBacklog();
        if (port_.bytesAvailable() == 0)
            pull(0);
        return static_cast<int>(std::min<qint64>(port_.bytesAvailable(), 0x7fffffff));
    }

    int readChar() override {
        if (bytesAvailable() == 0)
            return -1;
        char c = 0;
        if (!port_.getChar(&c))
            return -1;
        return static_cast<unsigned char>(c);
    }

    void write(std::string_view data) override {
        if (!port_.isOpen() || data.empty())
            return;
        port_.write(data.data(), static_cast<qint64>(data.size()));
        // Hand everything to the driver now: there may be no event loop to do it later.
        while (port_.bytesToWrite() > 0) {
            if (!port_.waitForBytesWritten(1000))
                break;
        }
        port_.clearError();
    }

    bool waitForInput(double maxSeconds) override {
        if (!port_.isOpen())
            return false;
        if (bytesAvailable() > 0)
            return true;
        if (!(maxSeconds > 0))
            return false;
        int ms = static_cast<int>(std::ceil(std::min(maxSeconds, 86400.0) * 1000.0));
        if (hasDsr_)
            ms = std::min(ms, kDsrSliceMs);
        pull(ms);
        return port_.bytesAvailable() > 0;
    }

  private:
    // A full buffer is a backlog from while nobody read: it goes, with what the driver holds.
    void dropBacklog() {
        if (port_.bytesAvailable() < kReadBufferSize)
            return;
        port_.clear(QSerialPort::Input);
        port_.clearError();
    }

    // Moves what the device has received into the port's buffer, waiting up to ms for it.
    void pull(int ms) {
        port_.waitForReadyRead(ms);
        // a wait that ends without data records a time-out; it is not a fault of the port
        if (port_.error() == QSerialPort::TimeoutError)
            port_.clearError();
    }

    void applyLine(bool (QSerialPort::*set)(bool), bool on) {
        if (!(port_.*set)(on))
            port_.clearError();
    }

    QSerialPort port_;
    std::string device_;
    LineSettings settings_;
    bool dtr_ = false;
    bool rts_ = false;
    bool hasDsr_ = true;
};

}  // namespace

std::unique_ptr<SerialPort> MakeQtSerialPort() {
    return std::make_unique<QtSerialPort>();
}

std::unique_ptr<SerialPort> MakeQtSerialPortFor(const std::string& /*device*/) {
    return MakeQtSerialPort();
}

struct QtSerialRuntime::App {
    int argc = 1;
    char name[9] = "tkv3-80";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

QtSerialRuntime::QtSerialRuntime() {
    if (QCoreApplication::instance() == nullptr)
        app_ = std::make_unique<App>();
}

QtSerialRuntime::~QtSerialRuntime() = default;

}  // namespace comm
