/*
 * Tests the Qt-based SerialPort adapter end to end. It checks that bytes cross unchanged in both
 * directions, that waiting input is counted and waited for, that unread input is kept within
 * bounds, and what a failed open reports. A last test runs a full Link exchange against a thread
 * that answers on the master side. The fixture opens the port on the slave's path before each
 * test, and main creates the QCoreApplication that runEvents drives.
 */
#include "link/qt/qt_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/shared_state.h"
#include "link/link.h"
#include "tools/term/console_host.h"

// The real adapter on a pseudo-terminal pair: the test holds the master side, the port opens the
// slave by its path. Pseudo-terminals have no modem lines and no line timing.
namespace {

// Owns both ends of a pseudo-terminal. If openpty fails, path_ stays empty, which SetUp and the
// link test check before going on.
class PtyPair {
  public:
    PtyPair() {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
            return;
        path_ = ::ttyname(slave_);
        // Raw mode stops the terminal layer from echoing or translating bytes such as carriage
        // returns, which the byte-for-byte comparisons depend on.
        termios t{};
        ::tcgetattr(master_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master_, TCSANOW, &t);
    }
    // A descriptor is closed only if openpty filled it in; both stay at -1 after a failure.
    ~PtyPair() {
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
    }
    const std::string& path() const { return path_; }

    void send(const std::string& bytes) const {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    int master() const { return master_; }
    // Reads until `count` bytes have come or a second passes without any.
    std::string receive(size_t count) const {
        std::string got;
        while (got.size() < count) {
            pollfd p{master_, POLLIN, 0};
            // After one second of silence the loop returns what it has, so a shortfall shows as a
            // mismatch rather than a hang.
            if (::poll(&p, 1, 1000) <= 0)
                break;
            char buf[512];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// All 256 byte values in order, including NUL, LF and carriage return.
std::string allBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i)
        s += static_cast<char>(i);
    return s;
}

class QtSerialPortTest : public ::testing::Test {
  protected:
    // Each test starts with the port open in the reader's line settings, 4800 baud 8N2, with DTR
    // and RTS raised.
    void SetUp() override {
        ASSERT_FALSE(pty.path().empty()) << "openpty failed";
        port = comm::MakeQtSerialPort();
        port->setDevice(pty.path());
        port->setLineSettings({4800, comm::Parity::None, 8, 2});
        port->setDtr(true);
        port->setRts(true);
        const auto r = port->open();
        ASSERT_TRUE(r.ok) << r.error;
    }
    // Drains readChar until it reports -1, then waits up to a second for more. It stops once count
    // bytes are in or a wait finds nothing.
    std::string readAll(size_t count) {
        std::string got;
        while (got.size() < count && port->waitForInput(1.0)) {
            for (int c = port->readChar(); c >= 0; c = port->readChar()) {
                got += static_cast<char>(c);
            }
        }
        return got;
    }

    PtyPair pty;
    std::unique_ptr<comm::SerialPort> port;
};

// While open, a pseudo-terminal reports no DSR at all. A closed port reports DSR as false and can
// be opened again.
TEST_F(QtSerialPortTest, OpensWithoutModemLinesAndHasNoDsr) {
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(port->dsr(), std::nullopt);
    port->close();
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(port->dsr(), std::optional<bool>(false));
    EXPECT_TRUE(port->open().ok);
}

TEST_F(QtSerialPortTest, WritesEveryByteValueUnchanged) {
    // The data mixes CR, LF and every byte value, none of which may be translated on the way out.
    const std::string data = "#R_A4C\r" + allBytes() + "\r\n\r";
    port->write(data);
    EXPECT_EQ(pty.receive(data.size()), data);
}

TEST_F(QtSerialPortTest, ReadsEveryByteValueUnchanged) {
    const std::string data = "#R_A52??\r" + allBytes() + "\n\r";
    pty.send(data);
    EXPECT_EQ(readAll(data.size()), data);
    // After everything is read, nothing counts as waiting and readChar returns -1.
    EXPECT_EQ(port->bytesAvailable(), 0);
    EXPECT_EQ(port->readChar(), -1);
}

TEST_F(QtSerialPortTest, CountsWaitingCharacters) {
    pty.send("!\r");
    ASSERT_TRUE(port->waitForInput(1.0));
    // both may take a moment to cross the pseudo-terminal
    for (int i = 0; i < 100 && port->bytesAvailable() < 2; ++i)
        port->waitForInput(0.01);
    EXPECT_EQ(port->bytesAvailable(), 2);
    EXPECT_EQ(port->readChar(), '!');
    EXPECT_EQ(port->bytesAvailable(), 1);
}

TEST_F(QtSerialPortTest, WaitEndsWhenInputArrives) {
    // With nothing sent, the short wait ends false.
    EXPECT_FALSE(port->waitForInput(0.05));
    pty.send("%\r");
    EXPECT_TRUE(port->waitForInput(2.0));
    EXPECT_EQ(port->readChar(), '%');
}

// Runs the application's event loop for `seconds`, as the program's windows do between
// exchanges: the port may take in what arrives meanwhile.
void runEvents(double seconds) {
    // processEvents runs for at most 10 ms per call, so the loop ends close to the deadline.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST_F(QtSerialPortTest, WhatATalkingDeviceSendsWhileNobodyReadsIsBoundedThenDropped) {
    // The device talks for half a second as fast as the line takes it; nobody reads.
    std::thread talker([fd = pty.master()] {
        const std::string block(4096, 'x');
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        while (std::chrono::steady_clock::now() < end) {
            if (::write(fd, block.data(), block.size()) < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::fcntl(fd, F_SETFL, flags);
    });
    runEvents(0.7);
    talker.join();
    runEvents(0.1);
    // Of everything sent in that half second, at most 4096 bytes may be kept waiting.
    EXPECT_LE(port->bytesAvailable(), 4096);
    // The backlog is not read later as a reply.
    pty.send("!\r");
    ASSERT_TRUE(port->waitForInput(1.0));
    // The first character after the flood is the new one, so the older backlog was dropped, not
    // queued ahead of it.
    EXPECT_EQ(port->readChar(), '!');
}

TEST_F(QtSerialPortTest, ALittleUnreadInputStaysForTheNextFlush) {
    pty.send("%DATA\r");
    runEvents(0.2);
    // Six bytes are well within that bound, so all of them must survive the event loop until read.
    EXPECT_EQ(port->bytesAvailable(), 6);
    EXPECT_EQ(readAll(6), "%DATA\r");
}

TEST(QtSerialPortOpen, MissingDeviceNamesTheDevice) {
    auto port = comm::MakeQtSerialPort();
    port->setDevice("/dev/tkv-no-such-port");
    // Opening a path that does not exist fails with text naming it. The port stays closed, with
    // nothing waiting and no input to wait for.
    const auto r = port->open();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(port->isOpen());
    EXPECT_NE(r.error.find("/dev/tkv-no-such-port"), std::string::npos) << r.error;
    EXPECT_EQ(port->bytesAvailable(), 0);
    EXPECT_FALSE(port->waitForInput(0.01));
}

// Names no device can have get no advice about permissions, which would not help.
TEST(QtSerialPortOpen, ABadOrOverlongNameGetsNoPermissionAdvice) {
    // The three names are an overlong component, a path below a non-directory, and a
    // 5000-character name. SCOPED_TRACE shows only the first 20 characters of each.
    for (const std::string& device : {"/dev/" + std::string(300, 'x'),
                                      std::string("/dev/null/ttyS0"), std::string(5000, 'y')}) {
        SCOPED_TRACE(device.substr(0, 20));
        auto port = comm::MakeQtSerialPort();
        port->setDevice(device);
        const auto r = port->open();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.find("dialout"), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find("denied"), std::string::npos) << r.error;
    }
}

// The link itself over the real adapter: a reader on the other end answers the frame.
TEST(QtSerialPortLink, ExchangeOverPseudoTerminal) {
    PtyPair pty;
    ASSERT_FALSE(pty.path().empty());
    std::atomic<bool> stop{false};
    // The thread acts as the reader. It collects characters up to each carriage return and answers
    // "#R_A4C" with a data line, anything else with "%\r". Polling every 20 ms lets it notice
    // stop.
    std::thread reader([&] {
        std::string line;
        while (!stop) {
            pollfd p{pty.master(), POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char c = 0;
            if (::read(pty.master(), &c, 1) != 1)
                break;
            if (c != '\r') {
                line += c;
                continue;
            }
            const std::string reply = line == "#R_A4C" ? std::string(
                                                             "#R_A\xFF\x01"
                                                             "52??\r",
                                                             11)
                                                       : std::string("%\r");
            if (::write(pty.master(), reply.data(), reply.size()) < 0)
                break;
            line.clear();
        }
    });
    // The link runs in real time here, so its waits and time-outs follow the steady clock.
    core::SteadyClock clock;
    std::ostringstream messages;
    term::ConsoleHost host(clock, messages);
    core::SharedState state;
    state.PortDevice = pty.path();
    comm::Link link(host, state, comm::MakeQtSerialPortFor);
    link.openPort();
    ASSERT_TRUE(link.portOpen()) << messages.str();
    EXPECT_FALSE(link.ReaderReady());  // no DSR line on a pseudo-terminal
    link.setAssumeReady(true);
    std::string reply;
    EXPECT_TRUE(link.Exchange("#R_A4C", reply));
    EXPECT_EQ(reply, std::string("#R_A\xFF\x01"
                                 "52",
                                 8));
    // ConsoleHost writes messages to this stream, so an empty stream means none were shown.
    EXPECT_EQ(messages.str(), "");
    stop = true;
    reader.join();
}

}  // namespace

// The QCoreApplication exists before any test runs, because runEvents calls processEvents on it.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
