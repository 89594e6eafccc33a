#include "link/rfc2217/rfc2217_port.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

#include "link/rfc2217/com_port_option.h"

namespace comm::rfc2217 {

namespace {

// Received data beyond this is dropped, as a serial port's own buffer would overflow.
constexpr size_t kMaxInput = size_t{64} * 1024;
// What one pump call takes in at most: a buffer's worth of bytes, and a bound on the Telnet
// commands, which cost more than the two or three bytes that carry them.
constexpr size_t kMaxBytesPerPump = kMaxInput;
constexpr size_t kMaxCommandsPerPump = 1024;
// Seconds the answers to the server's negotiation may wait for room in the socket.
constexpr double kReplyWait = 0.5;
// TCP keep-alive: a server that vanished without closing is noticed after about 25 s.
constexpr int kKeepIdle = 10;
constexpr int kKeepInterval = 5;
constexpr int kKeepCount = 3;

double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int toPollMs(double seconds) {
    if (seconds <= 0)
        return 0;
    return static_cast<int>(std::min(std::ceil(seconds * 1000.0), 86400000.0));
}

std::string systemError(int err) {
    return std::strerror(err);
}

bool startsWithScheme(std::string_view device) {
    if (device.size() < kScheme.size())
        return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(device[i])) != kScheme[i])
            return false;
    }
    return true;
}

struct AddrInfoFree {
    void operator()(addrinfo* p) const { freeaddrinfo(p); }
};

void setOption(int fd, int level, int name, int value) {
    // Best effort: a socket without these options still works.
    (void)setsockopt(fd, level, name, &value, sizeof value);
}

}  // namespace

bool IsNetworkPortName(std::string_view device) {
    return startsWithScheme(device);
}

std::optional<ServerAddress> ParseNetworkPortName(std::string_view device, std::string& error) {
    if (!startsWithScheme(device)) {
        error = "not an rfc2217:// name";
        return std::nullopt;
    }
    std::string_view rest = device.substr(kScheme.size());
    while (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    ServerAddress a;
    std::string_view portText;
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ':') {
            error = "expected rfc2217://[ADDRESS]:PORT";
            return std::nullopt;
        }
        a.host = std::string(rest.substr(1, close - 1));
        portText = rest.substr(close + 2);
    } else {
        const size_t colon = rest.rfind(':');
        if (colon == std::string_view::npos) {
            error = "no TCP port given (rfc2217://HOST:PORT)";
            return std::nullopt;
        }
        a.host = std::string(rest.substr(0, colon));
        portText = rest.substr(colon + 1);
        if (a.host.find(':') != std::string::npos) {
            error = "an IPv6 address must be written in brackets (rfc2217://[ADDRESS]:PORT)";
            return std::nullopt;
        }
    }
    if (a.host.empty()) {
        error = "no server given (rfc2217://HOST:PORT)";
        return std::nullopt;
    }
    const bool digits =
        !portText.empty() && portText.size() <= 5 &&
        std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; });
    const long port = digits ? std::stol(std::string(portText)) : 0;
    if (port < 1 || port > 65535) {
        error = "the TCP port must be a number from 1 to 65535";
        return std::nullopt;
    }
    a.port = std::to_string(port);
    return a;
}

Rfc2217Port::Rfc2217Port(const Timeouts& timeouts)
    : timeouts_(timeouts),
      negotiator_({telnet::BINARY, telnet::SGA, telnet::COM_PORT_OPTION},
                  {telnet::BINARY, telnet::SGA}) {}

Rfc2217Port::~Rfc2217Port() {
    closeSocket();
}

OpenResult Rfc2217Port::open() {
    close();
    lostReason_.clear();
    OpenResult result;
    std::string error;
    const std::optional<ServerAddress> address = ParseNetworkPortName(device_, error);
    if (address)
        error = connectTo(*address);
    if (error.empty())
        error = negotiate();
    if (!error.empty()) {
        closeSocket();
        result.error = "Network serial port " + device_ + " could not be opened: " + error + ".";
        return result;
    }
    result.ok = true;
    return result;
}

std::string Rfc2217Port::connectTo(const ServerAddress& address) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found);
    if (rc != 0)
        return gai_strerror(rc);
    const std::unique_ptr<addrinfo, AddrInfoFree> list(found);

    std::string error = "no address for the server";
    for (const addrinfo* ai = list.get(); ai; ai = ai->ai_next) {
        const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                ai->ai_protocol);
        if (fd < 0) {
            error = systemError(errno);
            continue;
        }
        int err = 0;
        if (::connect(fd, ai->ai_addr, ai->ai_addrlen) != 0) {
            err = errno;
            if (err == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                int n;
                do {
                    n = ::poll(&p, 1, toPollMs(timeouts_.connect));
                } while (n < 0 && errno == EINTR);
                if (n == 0) {
                    err = ETIMEDOUT;
                } else {
                    socklen_t len = sizeof err;
                    if (n < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) {
                        err = errno;
                    }
                }
            }
        }
        if (err != 0) {
            error = systemError(err);
            ::close(fd);
            continue;
        }
        // Short lines in both directions: send each at once.
        setOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
        setOption(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
        setOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, kKeepIdle);
        setOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, kKeepInterval);
        setOption(fd, IPPROTO_TCP, TCP_KEEPCNT, kKeepCount);
        fd_ = fd;
        return {};
    }
    return error;
}

std::string Rfc2217Port::negotiate() {
    decoder_ = TelnetDecoder{};
    negotiator_ = OptionNegotiator({telnet::BINARY, telnet::SGA, telnet::COM_PORT_OPTION},
                                   {telnet::BINARY, telnet::SGA});
    input_.clear();
    readPos_ = 0;
    dsr_ = false;
    dsrChanged_ = false;
    rtsConfirmed_ = false;
    if (!sendRaw(negotiator_.start()))
        return lostReason_;

    const auto agreed = [this] {
        return negotiator_.us(telnet::COM_PORT_OPTION) == OptionNegotiator::State::Yes ||
               negotiator_.them(telnet::COM_PORT_OPTION) == OptionNegotiator::State::Yes;
    };
    // While negotiating, reading and answering the server end at the phase's deadline too.
    struct EndPhase {
        double& deadline;
        ~EndPhase() { deadline = kNoDeadline; }
    } endPhase{deadline_};
    const double deadline = monotonicSeconds() + timeouts_.negotiate;
    deadline_ = deadline;
    while (!agreed()) {
        if (negotiator_.refusedUs(telnet::COM_PORT_OPTION)) {
            return "the server does not offer serial port control (RFC 2217)";
        }
        const double left = deadline - monotonicSeconds();
        if (left <= 0)
            return "the server did not answer the RFC 2217 negotiation";
        pump(toPollMs(left));
        if (!isOpen())
            return lostReason_;
    }
    if (!sendRaw(LineSetup(settings_, dtr_, rts_)))
        return lostReason_;
    // The server confirms each setting in order; once RTS, the last one, is confirmed, nothing
    // we send can go out at the old speed, and a modem state the server reports on agreeing to
    // the option has arrived. A server that never confirms costs one negotiation time-out.
    const double settled = monotonicSeconds() + timeouts_.negotiate;
    deadline_ = settled;
    while (!rtsConfirmed_) {
        const double left = settled - monotonicSeconds();
        if (left <= 0)
            break;
        pump(toPollMs(left));
        if (!isOpen())
            return lostReason_;
    }
    return {};
}

void Rfc2217Port::close() {
    closeSocket();
    input_.clear();
    readPos_ = 0;
    dsr_ = false;
}

void Rfc2217Port::closeSocket() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void Rfc2217Port::lose(std::string reason) {
    if (lostReason_.empty())
        lostReason_ = std::move(reason);
    close();
}

std::optional<bool> Rfc2217Port::dsr() {
    pump(0);
    return isOpen() && dsr_;
}

int Rfc2217Port::bytesAvailable() {
    pump(0);
    return static_cast<int>(std::min<size_t>(available(), 1 << 30));
}

int Rfc2217Port::readChar() {
    if (available() == 0)
        pump(0);
    if (available() == 0)
        return -1;
    const auto c = static_cast<unsigned char>(input_[readPos_++]);
    if (readPos_ == input_.size()) {
        input_.clear();
        readPos_ = 0;
    }
    return c;
}

void Rfc2217Port::write(std::string_view data) {
    if (!isOpen())
        return;
    sendRaw(EscapeData(data));
}

bool Rfc2217Port::waitForInput(double maxSeconds) {
    const double deadline = monotonicSeconds() + maxSeconds;
    dsrChanged_ = false;
    pump(0);
    while (available() == 0 && isOpen() && !dsrChanged_) {
        const double left = deadline - monotonicSeconds();
        if (left <= 0)
            break;
        pump(toPollMs(left));
    }
    return available() > 0;
}

void Rfc2217Port::pump(int timeoutMs) {
    if (!isOpen())
        return;
    pollfd p{fd_, POLLIN, 0};
    int n;
    do {
        n = ::poll(&p, 1, timeoutMs);
    } while (n < 0 && errno == EINTR);
    if (n <= 0)
        return;

    // One call takes in a bounded amount, chunk by chunk, and acts on each chunk before reading
    // the next, so that the input cap, the deadline and the replies apply however fast the
    // server sends. What is left waits in the socket for the next call.
    std::array<char, kChunk> chunk{};
    size_t bytes = 0;
    size_t commands = 0;
    while (bytes < kMaxBytesPerPump && commands < kMaxCommandsPerPump &&
           monotonicSeconds() < deadline_) {
        const size_t want = std::min(chunk.size(), kMaxBytesPerPump - bytes);
        const ssize_t got = ::recv(fd_, chunk.data(), want, MSG_DONTWAIT);
        if (got == 0) {
            lose("the server closed the connection");
            return;
        }
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            lose(systemError(errno));
            return;
        }
        bytes += static_cast<size_t>(got);
        data_.clear();
        commands_.clear();
        decoder_.feed(std::string_view(chunk.data(), static_cast<size_t>(got)), data_, commands_);
        commands += commands_.size();
        take(data_);
        handle(commands_);
        if (!isOpen() || static_cast<size_t>(got) < want)
            return;
    }
}

void Rfc2217Port::take(std::string_view data) {
    // Read characters are dropped once they are all read or fill a buffer's worth, so the
    // buffer stays bounded while a reader keeps pace with a talking device.
    if (readPos_ > 0 && (readPos_ == input_.size() || readPos_ >= kMaxInput)) {
        input_.erase(0, readPos_);
        readPos_ = 0;
    }
    const size_t room = kMaxInput > available() ? kMaxInput - available() : 0;
    input_.append(data.substr(0, std::min(room, data.size())));
}

void Rfc2217Port::handle(const std::vector<TelnetDecoder::Command>& commands) {
    // The replies to a chunk's negotiations go out together.
    std::string replies;
    for (const TelnetDecoder::Command& c : commands) {
        switch (c.kind) {
            case TelnetDecoder::Command::Kind::Negotiation:
                replies += negotiator_.receive(c.verb, c.option);
                break;
            case TelnetDecoder::Command::Kind::Subnegotiation:
                if (c.option == telnet::COM_PORT_OPTION) {
                    if (const std::optional<bool> dsr = DsrFromNotification(c.payload)) {
                        if (*dsr != dsr_)
                            dsrChanged_ = true;
                        dsr_ = *dsr;
                    }
                    if (ConfirmsRts(c.payload, rts_))
                        rtsConfirmed_ = true;
                }
                break;
            case TelnetDecoder::Command::Kind::Other:
                break;  // NOP, go-ahead and the like carry nothing for a serial line
        }
    }
    // A socket too full to take a few bytes of answers means a server that sends without
    // reading: it gets a short wait, not the time a write of data gets.
    if (!replies.empty())
        sendRaw(replies, kReplyWait);
}

bool Rfc2217Port::sendRaw(std::string_view bytes, double maxWait) {
    const double deadline = std::min(monotonicSeconds() + maxWait, deadline_);
    while (!bytes.empty()) {
        if (!isOpen())
            return false;
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) {
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            lose(systemError(errno));
            return false;
        }
        const double left = deadline - monotonicSeconds();
        pollfd p{fd_, POLLOUT, 0};
        if (left <= 0 || ::poll(&p, 1, toPollMs(left)) == 0) {
            lose("the server does not take data");
            return false;
        }
    }
    return true;
}

PortFactory WithNetworkPorts(PortFactory inner) {
    return [inner = std::move(inner)](const std::string& device) -> std::unique_ptr<SerialPort> {
        if (IsNetworkPortName(device))
            return std::make_unique<Rfc2217Port>();
        return inner ? inner(device) : nullptr;
    };
}

}  // namespace comm::rfc2217
