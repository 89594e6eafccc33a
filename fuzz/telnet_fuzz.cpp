// The network port's Telnet layer on arbitrary server traffic: the decoder fed in arbitrary
// pieces, the option negotiation answering every command found, and the COM-PORT
// notifications read from every subnegotiation.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "link/rfc2217/com_port_option.h"
#include "link/rfc2217/telnet.h"

namespace {

using comm::rfc2217::OptionNegotiator;
using comm::rfc2217::TelnetDecoder;
namespace telnet = comm::rfc2217::telnet;
using Command = TelnetDecoder::Command;

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool same(const Command& a, const Command& b) {
    return a.kind == b.kind && a.verb == b.verb && a.option == b.option && a.payload == b.payload;
}

// The whole stream at once and the same stream in the given pieces decode alike.
void splitDecodesAlike(std::string_view stream, const std::vector<size_t>& cuts) {
    TelnetDecoder whole;
    std::string data;
    std::vector<Command> commands;
    whole.feed(stream, data, commands);
    // Every data byte and every command takes at least one byte of the stream; a command other
    // than a lone one takes two or more.
    require(data.size() <= stream.size());
    require(commands.size() <= stream.size() / 2);
    for (const Command& c : commands) {
        require(c.payload.size() < 64);
        if (c.kind == Command::Kind::Negotiation) {
            require(c.verb >= telnet::WILL && c.verb <= telnet::DONT);
        }
    }

    TelnetDecoder pieces;
    std::string data2;
    std::vector<Command> commands2;
    size_t at = 0;
    for (size_t cut : cuts) {
        const size_t n = std::min(cut, stream.size() - at);
        pieces.feed(stream.substr(at, n), data2, commands2);
        at += n;
    }
    pieces.feed(stream.substr(at), data2, commands2);
    require(data == data2);
    require(commands.size() == commands2.size());
    for (size_t i = 0; i < commands.size(); ++i)
        require(same(commands[i], commands2[i]));

    // The negotiation answers each command with one three-byte command at most, and never
    // with a request of its own for an option nobody offered.
    OptionNegotiator negotiator({telnet::BINARY, telnet::SGA, telnet::COM_PORT_OPTION},
                                {telnet::BINARY, telnet::SGA});
    (void)negotiator.start();
    for (const Command& c : commands) {
        if (c.kind == Command::Kind::Negotiation) {
            const std::string reply = negotiator.receive(c.verb, c.option);
            require(reply.empty() ||
                    (reply.size() == 3 && static_cast<uint8_t>(reply[0]) == telnet::IAC &&
                     static_cast<uint8_t>(reply[2]) == c.option));
        } else if (c.kind == Command::Kind::Subnegotiation && c.option == telnet::COM_PORT_OPTION) {
            (void)comm::rfc2217::DsrFromNotification(c.payload);
            (void)comm::rfc2217::ConfirmsRts(c.payload, true);
        }
    }
}

// Data escaped for the wire comes back unchanged and alone; a subnegotiation comes back whole.
void roundTrip(std::string_view payload) {
    TelnetDecoder d;
    std::string data;
    std::vector<Command> commands;
    d.feed(comm::rfc2217::EscapeData(payload), data, commands);
    require(data == payload);
    require(commands.empty());

    data.clear();
    d.feed(comm::rfc2217::Subnegotiation(telnet::COM_PORT_OPTION, payload), data, commands);
    require(data.empty());
    require(commands.size() == 1);
    require(commands[0].kind == Command::Kind::Subnegotiation);
    require(commands[0].option == telnet::COM_PORT_OPTION);
    require(commands[0].payload == payload.substr(0, 63));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzedDataProvider fdp(data, size);
    std::vector<size_t> cuts;
    for (int i = 0; i < 8; ++i)
        cuts.push_back(fdp.ConsumeIntegralInRange<size_t>(0, 64));
    splitDecodesAlike(bytes, cuts);
    roundTrip(bytes.substr(0, 200));
    return 0;
}
