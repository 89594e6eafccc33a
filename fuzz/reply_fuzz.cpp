// The reply check and the exchange's line assembly on arbitrary reader traffic: NUL, 8-bit
// characters, lines without a carriage return, lines far longer than any reply.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/fake_host.h"
#include "core/shared_state.h"
#include "fuzz/fuzz_port.h"
#include "link/frame.h"
#include "link/link.h"

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool startsWith(std::string_view s, char c) {
    return !s.empty() && s.front() == c;
}

// Whatever the line, the check's verdict agrees with the rule it implements.
void checkLine(std::string_view line) {
    std::string reply = "unchanged";
    const comm::ReplyCheck check = comm::CheckReplyLine(line, reply);
    if (!startsWith(line, '#')) {
        require(check == comm::ReplyCheck::Accepted && reply == line);
        return;
    }
    if (line.size() < 2) {
        require(check != comm::ReplyCheck::Accepted && reply == "unchanged");
        return;
    }
    const std::string_view sum = line.substr(line.size() - 2);
    const bool good =
        line.size() >= 3 && (sum == "??" || sum == comm::CheckSum(line.substr(1, line.size() - 3)));
    if (good) {
        require(check == comm::ReplyCheck::Accepted && reply == line.substr(0, line.size() - 2));
    } else {
        require(check == comm::ReplyCheck::BadChecksum && reply == "unchanged");
    }
}

// The failures the link reports (the program's reporter turns them into message boxes).
struct Failures : comm::LinkObserver {
    int count = 0;
    void linkFailed(comm::LinkFailure, const std::string&) override { ++count; }
};

struct Rig {
    core::FakeHost host;
    core::SharedState state;
    Failures failures;
    fuzz::FuzzPort* port = nullptr;
    comm::Link link{host, state, [this](const std::string&) {
                        auto p = std::make_unique<fuzz::FuzzPort>(host.clock());
                        port = p.get();
                        return p;
                    }};
    Rig() {
        state.ComPort = 1;
        link.addObserver(&failures);
        link.openPort();
        require(port != nullptr);
    }
};

// Up to four answers, each late by up to 3 s: the exchange's result, reply and message agree.
void exchange(FuzzedDataProvider& fdp) {
    Rig rig;
    for (int i = 0; i < 4; ++i) {
        const double delay = fdp.ConsumeIntegralInRange<int>(0, 3000) / 1000.0;
        rig.port->answer(delay, fdp.ConsumeRandomLengthString(8192));
    }
    const double start = rig.host.now();
    std::string reply = "previous";
    const bool ok = rig.link.Exchange("#R_A4C", reply);
    require(rig.port->writes >= 1 && rig.port->writes <= 4);
    require(rig.host.now() - start <= 11.0 + 1e-6);
    require(rig.failures.count <= 1);
    if (ok) {
        require(!startsWith(reply, '%'));
        require(rig.failures.count == 0);
        if (startsWith(reply, '#'))
            require(reply.size() <= 4096);
    } else {
        // out of attempts without a usable line: reported; a "%" reply is the caller's to show
        require(reply.empty() || startsWith(reply, '%'));
        require((rig.failures.count == 1) == reply.empty());
    }
}

// The whole input waiting at once, read line by line.
void readAll(std::string_view bytes) {
    Rig rig;
    rig.port->arrive(std::string(bytes));
    for (int lines = 0; rig.port->bytesAvailable() > 0; ++lines) {
        require(lines <= static_cast<int>(bytes.size()));
        std::string reply = "previous";
        if (rig.link.ReadReply(reply)) {
            if (startsWith(reply, '#'))
                require(reply.size() <= 4096);
        } else {
            require(reply.empty());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkLine(bytes);
    readAll(bytes);
    FuzzedDataProvider fdp(data, size);
    exchange(fdp);
    return 0;
}
