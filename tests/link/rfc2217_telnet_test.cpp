#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/rfc2217/com_port_option.h"
#include "link/rfc2217/rfc2217_port.h"
#include "link/rfc2217/telnet.h"

namespace comm::rfc2217 {
namespace {

using Cmd = TelnetDecoder::Command;

// gtest uses each case's name field as the test name, so names must be unique and made only of
// letters, digits and underscores.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& c) {
    return c.param.name;
}

// Each int is cut to a char, so 255 becomes the byte 0xFF. Telnet bytes can then be written as
// plain numbers.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b)
        s += static_cast<char>(x);
    return s;
}

constexpr int IAC = 255, SB = 250, SE = 240, WILL = 251, WONT = 252, DO = 253, DONT = 254;
// Telnet option numbers: binary transmission, suppress go-ahead, echo, and 44 for the com port
// option.
constexpr int COM = 44, BIN = 0, SGA = 3, ECHO = 1;

// Only 255 is doubled. 254 and 240 mean something only after an IAC, so as data they pass through
// unchanged.
TEST(TelnetEscape, DoublesEveryIacAndNothingElse) {
    EXPECT_EQ(EscapeData("#R_A4C\r"), "#R_A4C\r");
    EXPECT_EQ(EscapeData(bytes({'A', 255, 'B', 255, 255})),
              bytes({'A', 255, 255, 'B', 255, 255, 255, 255}));
    EXPECT_EQ(EscapeData(bytes({0, 254, 240})), bytes({0, 254, 240}));
}

// Only the payload's 255 is doubled. The framing IAC SB and IAC SE stay single.
TEST(TelnetEscape, SubnegotiationEscapesItsPayload) {
    EXPECT_EQ(Subnegotiation(COM, bytes({1, 0, 0, 255, 0})),
              bytes({IAC, SB, COM, 1, 0, 0, 255, 255, 0, IAC, SE}));
}

// One decoder run. The expected data is all chunks' data joined, and the commands are listed in
// the order they appear.
struct DecodeCase {
    const char* name;
    std::vector<std::string> chunks;  // fed one after the other
    std::string data;
    std::vector<Cmd> commands;
};

Cmd negotiation(int verb, int option) {
    Cmd c;
    c.kind = Cmd::Kind::Negotiation;
    c.verb = static_cast<uint8_t>(verb);
    c.option = static_cast<uint8_t>(option);
    return c;
}

Cmd sub(int option, std::string payload) {
    Cmd c;
    c.kind = Cmd::Kind::Subnegotiation;
    c.verb = SB;
    c.option = static_cast<uint8_t>(option);
    c.payload = std::move(payload);
    return c;
}

// Leaves kind at its default. Only the verb is set, as for NOP and go-ahead.
Cmd other(int verb) {
    Cmd c;
    c.verb = static_cast<uint8_t>(verb);
    return c;
}

class TelnetDecode : public ::testing::TestWithParam<DecodeCase> {};

// One decoder takes every chunk, so a command or IAC pair split between feed calls must be carried
// over in its state. Data and commands add up across calls.
TEST_P(TelnetDecode, SplitsDataFromCommands) {
    const DecodeCase& tc = GetParam();
    TelnetDecoder d;
    std::string data;
    std::vector<Cmd> commands;
    for (const std::string& chunk : tc.chunks)
        d.feed(chunk, data, commands);
    EXPECT_EQ(data, tc.data);
    ASSERT_EQ(commands.size(), tc.commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].kind, tc.commands[i].kind) << i;
        EXPECT_EQ(commands[i].verb, tc.commands[i].verb) << i;
        EXPECT_EQ(commands[i].option, tc.commands[i].option) << i;
        EXPECT_EQ(commands[i].payload, tc.commands[i].payload) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TelnetDecode,
    ::testing::Values(DecodeCase{"plain", {"!\r#R_A0152V3.1534\r"}, "!\r#R_A0152V3.1534\r", {}},
                      DecodeCase{"doubled_iac_is_data",
                                 {bytes({'a', IAC, IAC, 'b'})},
                                 bytes({'a', 255, 'b'}),
                                 {}},
                      DecodeCase{"iac_pair_cut_across_reads",
                                 {bytes({'a', IAC}), bytes({IAC, 'b'})},
                                 bytes({'a', 255, 'b'}),
                                 {}},
                      DecodeCase{"negotiations_between_data",
                                 {bytes({'x', IAC, DO, COM, IAC, WILL, ECHO, 'y'})},
                                 "xy",
                                 {negotiation(DO, COM), negotiation(WILL, ECHO)}},
                      DecodeCase{"negotiation_cut_after_verb",
                                 {bytes({IAC, WILL}), bytes({SGA, 'z'})},
                                 "z",
                                 {negotiation(WILL, SGA)}},
                      DecodeCase{"modem_state_notification",
                                 {bytes({'a', IAC, SB, COM, 107, 0x22, IAC, SE, 'b'})},
                                 "ab",
                                 {sub(COM, bytes({107, 0x22}))}},
                      DecodeCase{"escaped_iac_inside_subnegotiation",
                                 {bytes({IAC, SB, COM, 101, 0, 0, IAC}), bytes({IAC, 0, IAC, SE})},
                                 "",
                                 {sub(COM, bytes({101, 0, 0, 255, 0}))}},
                      DecodeCase{"nop_and_go_ahead_are_commands",
                                 {bytes({'a', IAC, 241, 'b', IAC, 249})},
                                 "ab",
                                 {other(241), other(249)}},
                      DecodeCase{"unterminated_subnegotiation_is_dropped",
                                 {bytes({IAC, SB, COM, 107, 0x20, IAC, WILL, BIN, 'q'})},
                                 "q",
                                 {negotiation(WILL, BIN)}}),
    CaseName<DecodeCase>);

// A 100000-byte payload must come out shortened to under 100 bytes. The data after IAC SE must
// still arrive.
TEST(TelnetDecode, OverlongSubnegotiationIsCut) {
    TelnetDecoder d;
    std::string data;
    std::vector<Cmd> commands;
    d.feed(bytes({IAC, SB, COM}) + std::string(100000, 'x') + bytes({IAC, SE, 'k'}), data,
           commands);
    EXPECT_EQ(data, "k");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_LT(commands[0].payload.size(), 100u);
}

// The first list holds the options we offer (WILL), the second those we ask of the server (DO).
// start sends the WILLs and then the DOs in list order, and COM stays WantYes until the server
// answers.
TEST(OptionNegotiation, OpensWithOurRequests) {
    OptionNegotiator n({BIN, SGA, COM}, {BIN, SGA});
    EXPECT_EQ(n.start(),
              bytes({IAC, WILL, BIN, IAC, WILL, SGA, IAC, WILL, COM, IAC, DO, BIN, IAC, DO, SGA}));
    EXPECT_EQ(n.us(COM), OptionNegotiator::State::WantYes);
}

struct NegotiationCase {
    const char* name;
    std::vector<std::pair<int, int>> received;  // verb, option
    std::string replies;                        // everything we answer, in order
};

class OptionNegotiationReplies : public ::testing::TestWithParam<NegotiationCase> {};

// start's own output is dropped. Only the answers to received commands are collected, joined in
// order.
TEST_P(OptionNegotiationReplies, AnswersRequestsButNeverAcknowledgements) {
    OptionNegotiator n({BIN, SGA, COM}, {BIN, SGA});
    n.start();
    std::string replies;
    for (auto [verb, option] : GetParam().received) {
        replies += n.receive(static_cast<uint8_t>(verb), static_cast<uint8_t>(option));
    }
    EXPECT_EQ(replies, GetParam().replies);
}

// An acknowledgement of our own request gets no answer, and unknown offers are refused. WILL COM
// is accepted once, a withdrawal is confirmed once, and a re-enable after a withdrawal is answered
// again.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionNegotiationReplies,
    ::testing::Values(NegotiationCase{"acknowledgements_get_no_answer",
                                      {{DO, COM}, {DO, BIN}, {WILL, BIN}, {WILL, SGA}, {DO, COM}},
                                      ""},
                      NegotiationCase{"unknown_offers_are_refused",
                                      {{WILL, ECHO}, {DO, ECHO}, {DO, 24}},
                                      bytes({IAC, DONT, ECHO, IAC, WONT, ECHO, IAC, WONT, 24})},
                      NegotiationCase{"server_offers_com_port_itself",
                                      {{WILL, COM}, {WILL, COM}},
                                      bytes({IAC, DO, COM})},
                      NegotiationCase{"withdrawn_option_is_confirmed_once",
                                      {{DO, BIN}, {DONT, BIN}, {DONT, BIN}},
                                      bytes({IAC, WONT, BIN})},
                      NegotiationCase{"reenabled_after_withdrawal",
                                      {{DO, SGA}, {DONT, SGA}, {DO, SGA}},
                                      bytes({IAC, WONT, SGA, IAC, WILL, SGA})}),
    CaseName<NegotiationCase>);

// DONT COM answers our WILL COM, so it needs no reply. The option is set to No and remembered as
// refused by the server.
TEST(OptionNegotiation, RefusalOfComPortIsRemembered) {
    OptionNegotiator n({BIN, SGA, COM}, {BIN, SGA});
    n.start();
    EXPECT_EQ(n.receive(DONT, COM), "");
    EXPECT_TRUE(n.refusedUs(COM));
    EXPECT_EQ(n.us(COM), OptionNegotiator::State::No);
}

// Control codes: 1 baud (four bytes, high first: 0x000012C0 = 4800), 2 data size, 3 parity, 4 stop
// size, 5 control (8 DTR on, 11 RTS on), and 11 sets the modem-state mask.
TEST(ComPortOption, LineSetupForTheReader) {
    const std::string expected = bytes({IAC, SB, COM, 1, 0, 0, 0x12, 0xC0, IAC, SE}) +  // 4800 baud
                                 bytes({IAC, SB, COM, 2, 8, IAC, SE}) +     // 8 data bits
                                 bytes({IAC, SB, COM, 3, 1, IAC, SE}) +     // no parity
                                 bytes({IAC, SB, COM, 4, 2, IAC, SE}) +     // 2 stop bits
                                 bytes({IAC, SB, COM, 5, 8, IAC, SE}) +     // DTR on
                                 bytes({IAC, SB, COM, 5, 11, IAC, SE}) +    // RTS on
                                 bytes({IAC, SB, COM, 11, 0x22, IAC, SE});  // notify DSR changes
    EXPECT_EQ(LineSetup(LineSettings{4800, Parity::None, 8, 2}, true, true), expected);
}

TEST(ComPortOption, BaudRateWithAnIacByteIsEscaped) {
    // 0xFF in the rate's low byte must be doubled, or the server sees IAC + data.
    const std::string setup = LineSetup(LineSettings{0x12FF, Parity::Even, 7, 1}, false, false);
    EXPECT_EQ(setup.substr(0, 11), bytes({IAC, SB, COM, 1, 0, 0, 0x12, 255, 255, IAC, SE}));
    // Even parity is value 3, and with DTR and RTS off the control values are 9 and 12.
    EXPECT_NE(setup.find(bytes({IAC, SB, COM, 3, 3, IAC, SE})), std::string::npos);
    EXPECT_NE(setup.find(bytes({IAC, SB, COM, 5, 9, IAC, SE})), std::string::npos);
    EXPECT_NE(setup.find(bytes({IAC, SB, COM, 5, 12, IAC, SE})), std::string::npos);
}

// Only a 107 notification with a value byte gives an answer: true when the 0x20 DSR bit is set. A
// short payload, line state (106) or a client code gives nullopt.
TEST(ComPortOption, DsrFromModemStateNotifications) {
    EXPECT_EQ(DsrFromNotification(bytes({107, 0x20})), true);
    EXPECT_EQ(DsrFromNotification(bytes({107, 0x22})), true);
    EXPECT_EQ(DsrFromNotification(bytes({107, 0x93})), false);  // CD, CTS and deltas, no DSR
    EXPECT_EQ(DsrFromNotification(bytes({107})), std::nullopt);
    EXPECT_EQ(DsrFromNotification(bytes({106, 0x20})), std::nullopt);  // line state
    EXPECT_EQ(DsrFromNotification(bytes({7, 0x20})), std::nullopt);    // client code
}

// True only for the server code 105 with 11 when RTS should be on, or 12 when it should be off.
// Other control values, client code 5 and a missing value all give false.
TEST(ComPortOption, RtsConfirmation) {
    EXPECT_TRUE(ConfirmsRts(bytes({105, 11}), true));
    EXPECT_FALSE(ConfirmsRts(bytes({105, 11}), false));
    EXPECT_TRUE(ConfirmsRts(bytes({105, 12}), false));
    EXPECT_FALSE(ConfirmsRts(bytes({105, 8}), true));  // DTR on
    EXPECT_FALSE(ConfirmsRts(bytes({5, 11}), true));   // our own request code
    EXPECT_FALSE(ConfirmsRts(bytes({105}), true));
}

// A null host marks a name that must be rejected, and port is then not checked.
struct NameCase {
    const char* device;
    const char* host;  // nullptr: rejected
    const char* port;
};

class NetworkPortNames : public ::testing::TestWithParam<NameCase> {};

// A rejected name must also leave an error text behind.
TEST_P(NetworkPortNames, Parse) {
    const NameCase& tc = GetParam();
    std::string error;
    const auto a = ParseNetworkPortName(tc.device, error);
    if (!tc.host) {
        EXPECT_FALSE(a) << tc.device;
        EXPECT_FALSE(error.empty());
        return;
    }
    ASSERT_TRUE(a) << tc.device << ": " << error;
    EXPECT_EQ(a->host, tc.host);
    EXPECT_EQ(a->port, tc.port);
}

// The scheme is case-insensitive, a trailing slash is allowed, and brackets around an IPv6 host
// are removed. Port 0, 65536, non-digits and a sign are rejected, and so are unbracketed IPv6 and
// a missing ':' after ']'.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkPortNames,
    ::testing::Values(NameCase{"rfc2217://127.0.0.1:2217", "127.0.0.1", "2217"},
                      NameCase{"rfc2217://serial-server.lab:4001/", "serial-server.lab", "4001"},
                      NameCase{"RFC2217://Host:7", "Host", "7"},
                      NameCase{"rfc2217://[::1]:2217", "::1", "2217"},
                      NameCase{"rfc2217://host", nullptr, nullptr},
                      NameCase{"rfc2217://:2217", nullptr, nullptr},
                      NameCase{"rfc2217://host:0", nullptr, nullptr},
                      NameCase{"rfc2217://host:65536", nullptr, nullptr},
                      NameCase{"rfc2217://host:22x", nullptr, nullptr},
                      NameCase{"rfc2217://host:-1", nullptr, nullptr},
                      NameCase{"rfc2217://::1:2217", nullptr, nullptr},
                      NameCase{"rfc2217://[::1]2217", nullptr, nullptr},
                      NameCase{"/dev/ttyS0", nullptr, nullptr}));

// rfc2217 names never reach the inner factory. Every other name is passed to it unchanged and in
// order, and with no inner factory those names give nullptr.
TEST(NetworkPortFactory, RoutesNetworkNamesAndLeavesTheRest) {
    std::vector<std::string> asked;
    PortFactory inner = [&](const std::string& device) -> std::unique_ptr<SerialPort> {
        asked.push_back(device);
        return nullptr;
    };
    PortFactory f = WithNetworkPorts(inner);
    EXPECT_NE(dynamic_cast<Rfc2217Port*>(f("rfc2217://10.0.0.5:4001").get()), nullptr);
    EXPECT_EQ(f("/dev/ttyUSB0"), nullptr);
    EXPECT_EQ(f("sim:"), nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"/dev/ttyUSB0", "sim:"}));
    EXPECT_EQ(WithNetworkPorts(nullptr)("/dev/ttyS0"), nullptr);
}

}  // namespace
}  // namespace comm::rfc2217
