// The network serial port against real servers on 127.0.0.1: a small scripted server in this
// process for the negotiation failures, pyserial's RFC 2217 PortManager around a scripted
// reader, and pyserial's example server on a loop:// port for the echo cases.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "core/shared_state.h"
#include "device/reporter.h"
#include "device/session.h"
#include "link/frame.h"
#include "link/link.h"
#include "link/rfc2217/rfc2217_port.h"
#include "rfc2217_test_server.h"

namespace comm::rfc2217 {
namespace {

using ::testing::HasSubstr;
using namespace comm::rfc2217::testing;

double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b)
        s += static_cast<char>(x);
    return s;
}

// Waits on the port (not spinning) until cond holds or `limit` seconds have passed.
bool waitUntil(SerialPort& port, const std::function<bool()>& cond, double limit = 5.0) {
    const double end = seconds() + limit;
    while (!cond()) {
        if (seconds() >= end)
            return false;
        port.waitForInput(0.1);
    }
    return true;
}

// Reads `count` characters or gives up after `limit` seconds.
std::string readChars(SerialPort& port, size_t count, double limit = 5.0) {
    std::string got;
    const double end = seconds() + limit;
    while (got.size() < count && seconds() < end) {
        if (!port.waitForInput(end - seconds()))
            continue;
        for (int c = port.readChar(); c >= 0 && got.size() < count; c = port.readChar()) {
            got += static_cast<char>(c);
        }
    }
    return got;
}

// One connection on a listening socket of this process: sends `greeting` after accepting and
// keeps the connection open until destroyed.
class ScriptedTcpServer {
  public:
    explicit ScriptedTcpServer(std::string greeting) : greeting_(std::move(greeting)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            client_ = ::accept(listener_, nullptr, nullptr);
            if (client_ >= 0 && !greeting_.empty()) {
                (void)::send(client_, greeting_.data(), greeting_.size(), MSG_NOSIGNAL);
            }
        });
    }
    ~ScriptedTcpServer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        if (client_ >= 0)
            ::close(client_);
        ::close(listener_);
    }
    void send(const std::string& data) {
        (void)::send(client_, data.data(), data.size(), MSG_NOSIGNAL);
    }
    std::string device() const { return "rfc2217://127.0.0.1:" + std::to_string(port_); }

  private:
    std::string greeting_;
    int listener_ = -1;
    std::atomic<int> client_{-1};
    int port_ = 0;
    std::thread thread_;
};

constexpr int IAC = 255, SB = 250, SE = 240, DO = 253, DONT = 254, COM = 44;

std::unique_ptr<Rfc2217Port> readerPort(const std::string& device, Timeouts t = {}) {
    auto p = std::make_unique<Rfc2217Port>(t);
    p->setDevice(device);
    p->setLineSettings(LineSettings{4800, comm::Parity::None, 8, 2});
    p->setDtr(true);
    p->setRts(true);
    return p;
}

// FreeTcpPort gives a port nobody listens on, so the connect is refused, and the error must carry
// both the system's reason and the device name.
TEST(Rfc2217Open, RefusedConnectionGivesTheReason) {
    auto port = readerPort("rfc2217://127.0.0.1:" + std::to_string(FreeTcpPort()));
    Rfc2217Port& p = *port;
    const OpenResult r = p.open();
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.error, HasSubstr("Connection refused"));
    EXPECT_THAT(r.error, HasSubstr("rfc2217://127.0.0.1:"));
    EXPECT_FALSE(p.isOpen());
}

// The name has no ":port", so open fails while parsing the name and never opens a socket.
TEST(Rfc2217Open, BadNameGivesTheReasonWithoutConnecting) {
    auto port = readerPort("rfc2217://reader-server");
    Rfc2217Port& p = *port;
    const OpenResult r = p.open();
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.error, HasSubstr("no TCP port given"));
}

// The server answers with IAC DONT COM, refusing the com port option, and open must fail with that
// reason.
TEST(Rfc2217Open, ServerWithoutComPortOptionIsRefused) {
    ScriptedTcpServer server(bytes({IAC, DONT, COM}));
    auto port = readerPort(server.device());
    Rfc2217Port& p = *port;
    const OpenResult r = p.open();
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.error, HasSubstr("does not offer serial port control"));
}

// An empty greeting makes the server accept and then stay silent. With the second time-out cut to
// 0.3 s, open must give up well before the 5 s of the other two.
TEST(Rfc2217Open, SilentServerTimesOut) {
    ScriptedTcpServer server("");
    auto port = readerPort(server.device(), Timeouts{5.0, 0.3, 5.0});
    Rfc2217Port& p = *port;
    const double start = seconds();
    const OpenResult r = p.open();
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.error, HasSubstr("did not answer"));
    EXPECT_LT(seconds() - start, 3.0);
}

// The server agrees to the option with IAC DO COM but never confirms a setting. Open still
// succeeds, but only after waiting out the 0.3 s time-out, hence at least 0.25 s.
TEST(Rfc2217Open, ServerThatNeverConfirmsTheSettingsIsUsedAfterTheTimeOut) {
    ScriptedTcpServer server(bytes({IAC, DO, COM}));
    auto port = readerPort(server.device(), Timeouts{5.0, 0.3, 5.0});
    const double start = seconds();
    EXPECT_TRUE(port->open().ok);
    EXPECT_GE(seconds() - start, 0.25);
}

// The server's agreement and its confirmation of RTS on, the last setting.
const std::string kAgreed = bytes({IAC, DO, COM, IAC, SB, COM, 105, 11, IAC, SE});

// DSR starts low and changes only on a modem-state notification (107). 0x22 carries the DSR bit
// 0x20, and 0x02 lacks it.
TEST(Rfc2217Dsr, LowUntilTheFirstNotificationThenFollowsIt) {
    ScriptedTcpServer server(kAgreed);
    auto port = readerPort(server.device());
    Rfc2217Port& p = *port;
    ASSERT_TRUE(p.open().ok);
    EXPECT_EQ(p.dsr(), false);
    // The server sends neither data nor a notification here, so the wait runs its full 0.05 s and
    // reports no input.
    EXPECT_FALSE(p.waitForInput(0.05));
    EXPECT_EQ(p.dsr(), false);

    server.send(bytes({IAC, SB, COM, 107, 0x22, IAC, SE}));
    // A DSR change ends the wait early, without data.
    const double start = seconds();
    EXPECT_FALSE(p.waitForInput(3.0));
    EXPECT_LT(seconds() - start, 2.0);
    EXPECT_EQ(p.dsr(), true);
    server.send(bytes({IAC, SB, COM, 107, 0x02, IAC, SE}));
    EXPECT_TRUE(waitUntil(p, [&] { return p.dsr() == false; }));
}

// ---- pyserial's PortManager around the scripted reader ----

class ReaderServerTest : public ::testing::Test {
  protected:
    // Skipped rather than failed when the Python interpreter is missing. A server that did not get
    // a TCP port is a failure.
    void SetUp() override {
        if (access(kPython, X_OK) != 0)
            GTEST_SKIP() << "no " << kPython;
        server_ = std::make_unique<ReaderServer>();
        ASSERT_GT(server_->port, 0) << "the scripted reader server did not start";
    }
    ServerProcess& process() { return server_->process; }
    std::string device() const { return server_->device(); }
    std::unique_ptr<ReaderServer> server_;
};

// The scripted reader prints each line setting it receives through the PortManager. All six must
// show up, including the stop bits, DTR and RTS that readerPort sets.
TEST_F(ReaderServerTest, NegotiatesAndSetsTheReadersLine) {
    auto port = readerPort(device());
    Rfc2217Port& p = *port;
    const OpenResult r = p.open();
    ASSERT_TRUE(r.ok) << r.error;
    for (const char* want :
         {"baudrate 4800", "bytesize 8", "parity N", "stopbits 2", "dtr 1", "rts 1"}) {
        EXPECT_TRUE(process().waitFor(want)) << want;
    }
}

// Records the link's events, as the trace would write them.
struct EventLog : LinkObserver {
    void event(const std::string& what) override { events.push_back(what); }
    std::vector<std::string> events;
};

class ReaderLinkTest : public ReaderServerTest {
  protected:
    void SetUp() override {
        // ASSERT inside the base SetUp ends only that function, so this one must check for a skip
        // or a fatal failure itself before using the server.
        ReaderServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        state_.PortDevice = device();
        link_ = std::make_unique<Link>(host_, state_, WithNetworkPorts(nullptr));
        session_ = std::make_unique<device::Session>(host_, state_, *link_);
        link_->addObserver(&log_);
        link_->openPort();
        // If the open fails, the first message the host got is printed as the reason.
        ASSERT_TRUE(link_->portOpen()) << (host_.messages.empty() ? "" : host_.messages[0].text);
        // rts is the last setting sent, so once the server reports it, the whole line setup has
        // arrived and each test starts from a configured line.
        ASSERT_TRUE(process().waitFor("rts 1"));
    }
    // Waits through the port, so DSR notifications are taken in while waiting.
    bool readyWithin(bool want, double limit = 5.0) {
        return waitUntil(
            *link_->port(), [&] { return link_->ReaderReady() == want; }, limit);
    }
    RealTimeHost host_;
    core::SharedState state_;
    EventLog log_;
    std::unique_ptr<Link> link_;
    std::unique_ptr<device::Session> session_;
};

// The log starts with the open and then records one event per DSR transition, with no repeats for
// the same level.
TEST_F(ReaderLinkTest, ReaderReadyFollowsDsr) {
    EXPECT_FALSE(link_->ReaderReady());
    process().command("dsr 1");
    EXPECT_TRUE(readyWithin(true));
    process().command("dsr 0");
    EXPECT_TRUE(readyWithin(false));
    process().command("dsr 1");
    EXPECT_TRUE(readyWithin(true));
    EXPECT_EQ(log_.events,
              (std::vector<std::string>{"open " + device(), "dsr-high", "dsr-low", "dsr-high"}));
}

// Uses the full session path over the network: DSR high, then detection, then a read command. The
// scripted reader's fixed replies end up in the shared state.
TEST_F(ReaderLinkTest, DetectsAndReadsAKel2030) {
    process().command("dsr 1");
    ASSERT_TRUE(readyWithin(true));
    ASSERT_TRUE(session_->DetectDosimeter());
    EXPECT_EQ(state_.FamilyFlag, 1);
    EXPECT_EQ(state_.ReplyString, "#R_A0152V3.15");
    ASSERT_TRUE(session_->SendCommand("R_C_K_k_O_G_F").ok);
    EXPECT_EQ(state_.ReplyString, "#R_C+00000003E8_KC8_k00_O000000_G0000000F_F00");
    EXPECT_TRUE(host_.messages.empty());
    // poll, identification, acknowledgement, read: what the reader received, in order
    for (const std::string& line :
         {std::string("&"), Frame("R_A"), std::string("!"), Frame("R_C_K_k_O_G_F")}) {
        // Each byte becomes two upper-case hex digits, high nibble first, so '&' (0x26) gives
        // "26", the form of the server's "rx" lines.
        std::string hex;
        for (char ch : line) {
            static constexpr char kDigits[] = "0123456789ABCDEF";
            const auto c = static_cast<unsigned char>(ch);
            hex += kDigits[c >> 4];
            hex += kDigits[c & 0xF];
        }
        EXPECT_TRUE(process().waitFor("rx " + hex)) << line;
    }
}

// The port must double each 255 on the wire and undo the server's doubling on the way back. The
// server logging 41FF42FFFF shows it received the raw bytes, and the five bytes read back include
// the 255 pair as two data bytes.
TEST_F(ReaderLinkTest, IacBytesSurviveBothWays) {
    process().command("mute 1");  // no "%" for the unknown line
    ASSERT_TRUE(process().waitFor("ok mute"));
    link_->port()->write(bytes({'A', 255, 'B', 255, 255, '\r'}));
    EXPECT_TRUE(process().waitFor("rx 41FF42FFFF"));
    process().command("send FF41FFFF0D");
    EXPECT_EQ(readChars(*link_->port(), 5), bytes({255, 'A', 255, 255, '\r'}));
}

// The server is muted so Exchange is still waiting for a reply when the drop happens after 300 ms.
TEST_F(ReaderLinkTest, DroppedConnectionIsReportedAsLostWithoutHanging) {
    process().command("dsr 1");
    ASSERT_TRUE(readyWithin(true));
    process().command("mute 1");
    ASSERT_TRUE(process().waitFor("ok mute"));
    // The server goes away while the link waits for a reply.
    std::thread dropper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        process().command("drop");
    });
    std::string reply = "unchanged";
    const double start = seconds();
    const bool ok = link_->Exchange(Frame("R_A"), reply);
    const double took = seconds() - start;
    dropper.join();
    EXPECT_FALSE(ok);
    // Noticed at once: the exchange ends after its one-second pause between attempts, where an
    // unnoticed loss would cost a 2 s read time-out per attempt.
    EXPECT_LT(took, 2.5);
    EXPECT_FALSE(link_->portOpen());
    EXPECT_FALSE(link_->ReaderReady());
    // told once as a lost connection, not taken for an empty reader
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_THAT(host_.messages[0].text, HasSubstr("was lost"));
    EXPECT_THAT(host_.messages[0].text, HasSubstr(device()));
    EXPECT_EQ(log_.events.back(), "not-ready");
    EXPECT_NE(std::find(log_.events.begin(), log_.events.end(), "dsr-low"), log_.events.end());
    // The next exchange is refused at once.
    const double again = seconds();
    EXPECT_FALSE(link_->Exchange(Frame("R_A"), reply));
    EXPECT_LT(seconds() - again, 0.1);
}

// After a drop, openPort must connect again on the same link, and the reader must answer
// CheckReader.
TEST_F(ReaderLinkTest, ReopenAfterADropReachesTheReaderAgain) {
    process().command("drop");
    ASSERT_TRUE(process().waitFor("disconnected"));
    // Waiting on the port is how the closed connection gets noticed. The condition is the link's
    // own portOpen.
    EXPECT_TRUE(waitUntil(*link_->port(), [&] { return !link_->portOpen(); }));
    EXPECT_FALSE(link_->ReaderReady());
    link_->openPort();
    ASSERT_TRUE(link_->portOpen());
    process().command("dsr 1");
    EXPECT_TRUE(readyWithin(true));
    EXPECT_TRUE(link_->CheckReader());
}

// A Reporter also observes the link, so the failed open gives exactly one message and one beep.
// The trace event joins the device and that same message text.
TEST(Rfc2217LinkOpen, RefusedServerShowsTheReasonAndTracesIt) {
    RealTimeHost host;
    core::SharedState state;
    state.PortDevice = "rfc2217://127.0.0.1:" + std::to_string(FreeTcpPort());
    Link link(host, state, WithNetworkPorts(nullptr));
    EventLog log;
    link.addObserver(&log);
    device::Reporter reporter(host);
    link.addObserver(&reporter);
    link.openPort();
    EXPECT_FALSE(link.portOpen());
    EXPECT_FALSE(link.ReaderReady());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_THAT(host.messages[0].text, HasSubstr("Connection refused"));
    EXPECT_EQ(host.beeps, 1);
    ASSERT_FALSE(log.events.empty());
    EXPECT_EQ(log.events[0], "open-failed " + state.PortDevice + ": " + host.messages[0].text);
}

// ---- pyserial's example server on a loop:// port ----

class LoopServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access(kPython, X_OK) != 0 || access(kExampleServer, R_OK) != 0) {
            GTEST_SKIP() << "pyserial's example server is not installed";
        }
        port_ = FreeTcpPort();
        server_ = std::make_unique<ServerProcess>(std::vector<std::string>{
            kPython, kExampleServer, "-p", std::to_string(port_), "loop://"});
        ASSERT_TRUE(server_->waitFor("INFO:root:TCP/IP port")) << "example server did not start";
    }
    std::string device() const { return "rfc2217://127.0.0.1:" + std::to_string(port_); }
    int port_ = 0;
    std::unique_ptr<ServerProcess> server_;
};

// Sends all 256 byte values, then three more 255s so IAC runs are tested. Every byte must come
// back unchanged through escaping in both directions.
TEST_F(LoopServerTest, EveryByteValueComesBackUnchanged) {
    auto port = readerPort(device());
    Rfc2217Port& p = *port;
    const OpenResult r = p.open();
    ASSERT_TRUE(r.ok) << r.error;
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    all += bytes({255, 255, 255});  // a run of IAC bytes
    p.write(all);
    EXPECT_EQ(readChars(p, all.size()), all);
}

TEST_F(LoopServerTest, ReaderLinkSeesItsOwnLineEchoedAndDsr) {
    // On loop:// the server reports DTR, which the link asserts, as DSR.
    RealTimeHost host;
    core::SharedState state;
    state.PortDevice = device();
    Link link(host, state, WithNetworkPorts(nullptr));
    link.openPort();
    ASSERT_TRUE(link.portOpen());
    ASSERT_TRUE(waitUntil(*link.port(), [&] { return link.ReaderReady(); }));
    // An echoed frame is a reply with a good checksum.
    std::string reply;
    // The echoed request frame is accepted as the reply, and the reply text is "#R_A".
    ASSERT_TRUE(link.Exchange(Frame("R_A"), reply));
    EXPECT_EQ(reply, "#R_A");
}

}  // namespace
}  // namespace comm::rfc2217
