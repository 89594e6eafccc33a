// The network serial port against hostile servers that flood it with Telnet commands, endless
// subnegotiations or data, during the negotiation and after it. Every call on the port returns
// in bounded time and the process's memory stays bounded. A binary of its own, so that the peak
// memory it measures is this test's.
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "link/rfc2217/rfc2217_port.h"

namespace comm::rfc2217 {
namespace {

using ::testing::HasSubstr;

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

std::string repeat(const std::string& unit, size_t size) {
    std::string s;
    while (s.size() < size)
        s += unit;
    return s;
}

// The peak resident size of this process so far, in MB.
double peakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

constexpr int IAC = 255, SB = 250, SE = 240, WILL = 251, DO = 253, NOP = 241, COM = 44;

// The server's agreement and its confirmation of RTS on, the last setting.
const std::string kAgreed = bytes({IAC, DO, COM, IAC, SB, COM, 105, 11, IAC, SE});

// A server that accepts one connection, sends `greeting`, then sends `unit` over and over as
// fast as the client takes it, until `maxBytes` have gone, `maxSeconds` have passed, the client
// has gone, or the server is destroyed. It never reads.
class FloodServer {
  public:
    FloodServer(std::string greeting, const std::string& unit, size_t maxBytes, double maxSeconds)
        : greeting_(std::move(greeting)), block_(repeat(unit, size_t{1} << 20)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this, maxBytes, maxSeconds] { run(maxBytes, maxSeconds); });
    }
    ~FloodServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    std::string device() const { return "rfc2217://127.0.0.1:" + std::to_string(port_); }
    size_t sent() const { return sent_; }

  private:
    void run(size_t maxBytes, double maxSeconds) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        // A large send buffer (as far as the system allows) keeps the client's reads full.
        const int big = 16 << 20;
        (void)::setsockopt(client, SOL_SOCKET, SO_SNDBUFFORCE, &big, sizeof big);
        (void)::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
        (void)::send(client, greeting_.data(), greeting_.size(), MSG_NOSIGNAL);
        const double end = seconds() + maxSeconds;
        size_t offset = 0;
        while (!stop_ && sent_ < maxBytes && seconds() < end) {
            pollfd p{client, POLLOUT, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const size_t n = std::min(block_.size() - offset, maxBytes - sent_);
            const ssize_t got =
                ::send(client, block_.data() + offset, n, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (got <= 0)
                break;
            sent_ += static_cast<size_t>(got);
            offset = (offset + static_cast<size_t>(got)) % block_.size();
        }
        // Keep the connection open (and silent) until the test is done with it.
        while (!stop_) {
            char c;
            if (::recv(client, &c, 1, MSG_DONTWAIT) == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(client);
    }

    std::string greeting_;
    std::string block_;  // the unit repeated, cut where a unit ends
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> sent_{0};
    std::thread thread_;
};

std::unique_ptr<Rfc2217Port> readerPort(const std::string& device, double negotiate) {
    auto p = std::make_unique<Rfc2217Port>(Timeouts{5.0, negotiate, 5.0});
    p->setDevice(device);
    p->setLineSettings(LineSettings{4800, comm::Parity::None, 8, 2});
    p->setDtr(true);
    p->setRts(true);
    return p;
}

// Bounds: the port's own input buffer is 64 KiB and a call takes in 64 KiB at most; the decoded
// commands of a call take well under a megabyte. Time: a call returns within its own deadline
// plus the time to decode one call's worth.
constexpr double kMaxGrowthMb = 48;
constexpr double kSlackSeconds = 1.0;
constexpr size_t kFloodBytes = size_t{8} << 20;  // enough to show unbounded collecting
constexpr double kFloodSeconds = 4.0;            // longer than any bound asserted below

struct Flood {
    const char* name;
    std::string prefix;  // sent once before the flood
    std::string unit;    // sent over and over
};

class Rfc2217Hostile : public ::testing::TestWithParam<Flood> {};

TEST_P(Rfc2217Hostile, FloodDuringTheNegotiationEndsAtItsDeadline) {
    FloodServer server(GetParam().prefix, GetParam().unit, kFloodBytes, kFloodSeconds);
    auto port = readerPort(server.device(), 0.3);
    const double before = peakMb();
    const double start = seconds();
    const OpenResult r = port->open();
    const double took = seconds() - start;
    EXPECT_FALSE(r.ok);
    EXPECT_LT(took, 0.3 + kSlackSeconds) << r.error;
    EXPECT_LT(peakMb() - before, kMaxGrowthMb);
    std::printf("[ figures ] %s during negotiation: %.2f s, peak +%.1f MB, %zu bytes sent\n",
                GetParam().name, took, peakMb() - before, server.sent());
}

TEST_P(Rfc2217Hostile, FloodAfterTheNegotiationLeavesEveryCallBounded) {
    FloodServer server(kAgreed + GetParam().prefix, GetParam().unit, kFloodBytes, kFloodSeconds);
    auto port = readerPort(server.device(), 2.0);
    const double before = peakMb();
    ASSERT_TRUE(port->open().ok);
    double longest = 0;
    const auto timed = [&](auto&& call) {
        const double start = seconds();
        call();
        longest = std::max(longest, seconds() - start);
    };
    for (int i = 0; i < 20; ++i) {
        timed([&] { (void)port->waitForInput(0.05); });
        timed([&] { EXPECT_LE(port->bytesAvailable(), 64 * 1024); });
        timed([&] { (void)port->dsr(); });
        timed([&] { (void)port->readChar(); });
    }
    EXPECT_LT(longest, 0.05 + kSlackSeconds);
    EXPECT_LT(peakMb() - before, kMaxGrowthMb);
    std::printf("[ figures ] %s after negotiation: longest call %.3f s, peak +%.1f MB\n",
                GetParam().name, longest, peakMb() - before);
}

INSTANTIATE_TEST_SUITE_P(
    Floods, Rfc2217Hostile,
    ::testing::Values(Flood{"NopFlood", "", bytes({IAC, NOP})},
                      // an option nobody asked for: each offer is refused, and the server never
                      // reads the refusals
                      Flood{"WillFlood", "", bytes({IAC, WILL, 99})},
                      Flood{"EndlessSubnegotiation", bytes({IAC, SB, COM}), "\x07"},
                      Flood{"Data", "", "x"}),
    [](const ::testing::TestParamInfo<Flood>& f) { return std::string(f.param.name); });

}  // namespace
}  // namespace comm::rfc2217
