/*
 * Tests the simulated serial port. Each test starts from SimTest's one open port on a shared
 * Reader driven by a virtual clock, then closes, reopens, reconfigures or replaces ports and
 * checks what crosses between port and reader. Ports are views onto that one reader: only one may
 * be open at a time, and what the reader holds (dosimeter, stored values, received lines, open
 * error, timing) stays when a port closes.
 */
#include "sim/sim_port.h"

#include <memory>

#include <gtest/gtest.h>

#include "link/frame.h"
#include "tests/sim/sim_fixture.h"

namespace sim::testing {
namespace {

TEST_F(SimTest, ASecondPortCannotOpenWhileOneIsOpen) {
    // `other` shares the fixture's reader, so it competes with the fixture's already open port and
    // can open only once that port is closed.
    SimPort other(reader);
    other.setDevice("sim2");
    const comm::OpenResult r = other.open();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(other.isOpen());
    port.close();
    EXPECT_TRUE(other.open().ok);
}

TEST_F(SimTest, TheDosimeterOutlivesThePortsThatViewIt) {
    // KEPT is written into _M1 through the first port and read back through a new port, so the
    // value lives in the reader, not in the port.
    reader->insert(Family::Kel2030);
    command("W_M1KEPT");
    port.close();
    SimPort next(reader);
    ASSERT_TRUE(next.open().ok);
    next.write(comm::Frame("R_u_M1") + "\r");
    std::string got;
    // The loop ends at the carriage return or at a negative readChar and never waits; it depends
    // on Timing::Instant having the reply there at once.
    for (int c = next.readChar(); c >= 0 && c != '\r'; c = next.readChar())
        got += static_cast<char>(c);
    std::string reply;
    ASSERT_EQ(comm::CheckReplyLine(got, reply), comm::ReplyCheck::Accepted);
    EXPECT_EQ(Field(reply, "_M1", 4), "KEPT");
}

TEST_F(SimTest, ClosingLosesWhatIsStillOnTheWire) {
    // With wire timing the framed R_A is still in transit when the port closes; after reopening
    // nothing arrives and the reader has logged no received line.
    reader->setTiming(Timing::Wire());
    reader->insert(Family::Kel2030);
    port.write(comm::Frame("R_A") + "\r");
    port.close();
    ASSERT_TRUE(port.open().ok);
    EXPECT_FALSE(port.waitForInput(1.0));
    EXPECT_EQ(port.bytesAvailable(), 0);
    EXPECT_TRUE(reader->received().empty());
}

TEST_F(SimTest, AClosedPortNeitherSendsNorReceives) {
    reader->insert(Family::Kel2030);
    port.close();
    port.write("&\r");
    EXPECT_EQ(port.dsr(), false);
    EXPECT_EQ(port.bytesAvailable(), 0);
    EXPECT_EQ(port.readChar(), -1);
    EXPECT_FALSE(port.waitForInput(1.0));
    EXPECT_TRUE(reader->received().empty());
}

TEST_F(SimTest, OtherLineSettingsReachOnlyNoise) {
    reader->insert(Family::Kel2030);
    port.close();
    // Per the test's name, a wrong baud rate or parity gives only noise, so no
    // carriage-return-ended line comes within exchange's two seconds.
    port.setLineSettings({9600, comm::Parity::None, 8, 2});
    ASSERT_TRUE(port.open().ok);
    EXPECT_EQ(exchange("&"), std::nullopt);
    port.close();
    port.setLineSettings({4800, comm::Parity::Even, 8, 2});
    ASSERT_TRUE(port.open().ok);
    EXPECT_EQ(exchange("&"), std::nullopt);
    port.close();
    // one stop bit still reads fine
    port.setLineSettings({4800, comm::Parity::None, 8, 1});
    ASSERT_TRUE(port.open().ok);
    EXPECT_EQ(exchange("&"), "!");
}

TEST_F(SimTest, OpenErrorKeepsPortsClosedUntilCleared) {
    port.close();
    reader->setOpenError("No such device");
    const comm::OpenResult r = port.open();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "No such device");
    reader->setOpenError("");
    EXPECT_TRUE(port.open().ok);
}

TEST_F(SimTest, FactoryPortsViewTheSameReader) {
    port.close();
    const comm::PortFactory factory = MakePortFactory(reader);
    std::unique_ptr<comm::SerialPort> a = factory("/dev/ttyS0");
    ASSERT_TRUE(a);
    EXPECT_EQ(static_cast<SimPort&>(*a).device(), "/dev/ttyS0");
    EXPECT_EQ(static_cast<SimPort&>(*a).reader(), reader);
    ASSERT_TRUE(a->open().ok);
    reader->insert(Family::Kel20);
    EXPECT_EQ(a->dsr(), true);
    a.reset();  // destroying an open port closes it
    // After the reset the reader reports no open port, which is what lets a second factory port
    // open.
    EXPECT_FALSE(reader->portOpen());
    EXPECT_TRUE(factory("other")->open().ok);
}

TEST_F(SimTest, ReceiveBufferOverflowLosesTheSurplus) {
    reader->insert(Family::Kel2030);
    // Each "&\r" asks for "!\r", two bytes, so 3000 writes would give 6000 reply bytes; the
    // receive buffer keeps 4096 and drops the rest.
    for (int i = 0; i < 3000; ++i)
        port.write("&\r");
    EXPECT_EQ(port.bytesAvailable(), 4096);
}

}  // namespace
}  // namespace sim::testing
