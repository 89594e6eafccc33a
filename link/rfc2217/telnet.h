#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace comm::rfc2217 {

// Telnet bytes (RFC 854) and the options this client negotiates.
namespace telnet {
inline constexpr uint8_t SE = 240;
inline constexpr uint8_t SB = 250;
inline constexpr uint8_t WILL = 251;
inline constexpr uint8_t WONT = 252;
inline constexpr uint8_t DO = 253;
inline constexpr uint8_t DONT = 254;
inline constexpr uint8_t IAC = 255;

inline constexpr uint8_t BINARY = 0;
inline constexpr uint8_t SGA = 3;  // suppress go-ahead
inline constexpr uint8_t COM_PORT_OPTION = 44;
}  // namespace telnet

// Doubles every IAC byte so that data passes the Telnet layer unchanged.
std::string EscapeData(std::string_view data);

// IAC verb option.
std::string Negotiation(uint8_t verb, uint8_t option);

// IAC SB option payload IAC SE, with IAC bytes of the payload doubled.
std::string Subnegotiation(uint8_t option, std::string_view payload);

// Splits the byte stream from the server into data and Telnet commands. Keeps its state between
// calls, so a command cut across two reads is still recognised.
class TelnetDecoder {
  public:
    struct Command {
        enum class Kind { Negotiation, Subnegotiation, Other };
        Kind kind = Kind::Other;
        uint8_t verb = 0;     // WILL/WONT/DO/DONT, SB, or the lone command byte
        uint8_t option = 0;   // negotiated option, or the first byte of a subnegotiation
        std::string payload;  // subnegotiation bytes after the option, unescaped
    };

    // Appends the data bytes of `bytes` to `data` and the commands found to `commands`.
    void feed(std::string_view bytes, std::string& data, std::vector<Command>& commands);

  private:
    enum class State { Data, Iac, Verb, Sub, SubIac };
    State state_ = State::Data;
    uint8_t verb_ = 0;
    std::string sub_;
};

// The client's side of option negotiation (a simplified RFC 1143): answers the server's
// requests, never answers an acknowledgement, so the two sides cannot loop.
class OptionNegotiator {
  public:
    enum class State { No, WantYes, Yes };

    // Options we ask to enable on our side (WILL) and on the server's side (DO). The server may
    // also enable on its side any option of ours.
    OptionNegotiator(std::vector<uint8_t> ours, std::vector<uint8_t> theirs);

    // Our opening requests: WILL for each of ours, DO for each of theirs.
    std::string start();
    // The reply to one received WILL/WONT/DO/DONT (empty when none is due).
    std::string receive(uint8_t verb, uint8_t option);

    State us(uint8_t option) const { return us_.at(option); }
    State them(uint8_t option) const { return them_.at(option); }
    // The server turned down an option we asked for on our side.
    bool refusedUs(uint8_t option) const { return refusedUs_.at(option); }

  private:
    std::vector<uint8_t> ours_, theirs_;
    std::array<State, 256> us_{};
    std::array<State, 256> them_{};
    std::array<bool, 256> refusedUs_{};
};

}  // namespace comm::rfc2217
