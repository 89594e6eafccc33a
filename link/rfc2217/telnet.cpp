/*
 * Builds the Telnet byte sequences sent to the server and interprets the ones it sends back.
 * EscapeData, Negotiation and Subnegotiation assemble outgoing bytes. TelnetDecoder::feed runs a
 * byte-by-byte state machine whose state survives between calls, appending plain data and
 * recognised commands to the caller's buffers. OptionNegotiator sends the opening WILL/DO requests
 * from start() and then, through receive(), the reply to each negotiation the server sends. It
 * tracks each option's state on both sides in 256-entry tables indexed by the option byte, so no
 * option byte can fall outside them.
 */
#include "link/rfc2217/telnet.h"

#include <algorithm>

namespace comm::rfc2217 {

namespace {
// Subnegotiations of the COM-PORT option carry at most five bytes; a longer one is cut here so
// that a misbehaving server cannot make us grow a buffer without end.
constexpr size_t kMaxSubnegotiation = 64;

char byte(uint8_t b) {
    return static_cast<char>(b);
}

bool contains(const std::vector<uint8_t>& v, uint8_t x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

// Example: bytes 41 FF 42 become 41 FF FF 42. The reserve covers the usual case with no IAC, and
// each IAC adds one byte.
std::string EscapeData(std::string_view data) {
    std::string out;
    out.reserve(data.size());
    for (char c : data) {
        out += c;
        if (static_cast<uint8_t>(c) == telnet::IAC)
            out += c;
    }
    return out;
}

std::string Negotiation(uint8_t verb, uint8_t option) {
    return {byte(telnet::IAC), byte(verb), byte(option)};
}

// Only the payload is escaped, not the option byte. Example: option 44 with payload 01 gives FF FA
// 2C 01 FF F0.
std::string Subnegotiation(uint8_t option, std::string_view payload) {
    std::string out{byte(telnet::IAC), byte(telnet::SB), byte(option)};
    out += EscapeData(payload);
    out += byte(telnet::IAC);
    out += byte(telnet::SE);
    return out;
}

// Data moves to Iac on IAC. Iac goes to Verb after WILL/WONT/DO/DONT, to Sub after SB, and back to
// Data after a doubled IAC (a literal 255 data byte) or any other command. Sub collects bytes
// until an IAC moves it to SubIac, where a second IAC is a literal 255 in the payload and SE ends
// the subnegotiation.
void TelnetDecoder::feed(std::string_view bytes, std::string& data,
                         std::vector<Command>& commands) {
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        switch (state_) {
            case State::Data:
                if (b == telnet::IAC) {
                    state_ = State::Iac;
                } else {
                    data += c;
                }
                break;
            case State::SubIac:
                if (b == telnet::IAC) {
                    // A doubled IAC counts as one payload byte. Bytes past the cap are dropped,
                    // but the state still advances so the closing IAC SE is recognised.
                    if (sub_.size() < kMaxSubnegotiation)
                        sub_ += c;
                    state_ = State::Sub;
                    break;
                }
                if (b == telnet::SE) {
                    Command cmd;
                    cmd.kind = Command::Kind::Subnegotiation;
                    cmd.verb = telnet::SB;
                    // An empty "IAC SB IAC SE" still yields a Subnegotiation command, with option
                    // 0 and an empty payload.
                    if (!sub_.empty()) {
                        cmd.option = static_cast<uint8_t>(sub_.front());
                        cmd.payload = sub_.substr(1);
                    }
                    commands.push_back(std::move(cmd));
                    sub_.clear();
                    state_ = State::Data;
                    break;
                }
                // Any other command ends an unterminated subnegotiation, which is dropped.
                sub_.clear();
                // The byte is then handled as if it followed a plain IAC. Example: IAC SB 44 IAC
                // WILL 1 drops the partial "44" and still reports WILL 1.
                [[fallthrough]];
            case State::Iac:
                if (b == telnet::IAC) {
                    data += c;
                    state_ = State::Data;
                } else if (b == telnet::SB) {
                    sub_.clear();
                    state_ = State::Sub;
                } else if (b == telnet::WILL || b == telnet::WONT || b == telnet::DO ||
                           b == telnet::DONT) {
                    verb_ = b;
                    state_ = State::Verb;
                } else {
                    // Any other byte after IAC becomes a Kind::Other command with only its verb
                    // set.
                    if (b != telnet::SE) {  // a stray SE means nothing
                        Command cmd;
                        cmd.verb = b;
                        commands.push_back(std::move(cmd));
                    }
                    state_ = State::Data;
                }
                break;
            // Whatever byte follows the verb is taken as the option, including 255.
            case State::Verb: {
                Command cmd;
                cmd.kind = Command::Kind::Negotiation;
                cmd.verb = verb_;
                cmd.option = b;
                commands.push_back(std::move(cmd));
                state_ = State::Data;
                break;
            }
            case State::Sub:
                if (b == telnet::IAC) {
                    state_ = State::SubIac;
                } else if (sub_.size() < kMaxSubnegotiation) {
                    sub_ += c;
                }
                break;
        }
    }
}

OptionNegotiator::OptionNegotiator(std::vector<uint8_t> ours, std::vector<uint8_t> theirs)
    : ours_(std::move(ours)), theirs_(std::move(theirs)) {}

// Marking each option WantYes lets a later reply be read as an acknowledgement or, for DONT, as a
// refusal. Example: ours {44}, theirs {} gives FF FB 2C.
std::string OptionNegotiator::start() {
    std::string out;
    for (uint8_t o : ours_) {
        us_.at(o) = State::WantYes;
        out += Negotiation(telnet::WILL, o);
    }
    for (uint8_t o : theirs_) {
        them_.at(o) = State::WantYes;
        out += Negotiation(telnet::DO, o);
    }
    return out;
}

// A reply goes out only when the state moves from a settled No or Yes. An agreement that answers
// one of our pending requests is an acknowledgement and gets no reply, which keeps the two sides
// from looping.
std::string OptionNegotiator::receive(uint8_t verb, uint8_t option) {
    State& us = us_.at(option);
    State& them = them_.at(option);
    switch (verb) {
        case telnet::DO:
            // A DO for an option we never offer is refused with WONT, and our state for it is left
            // unchanged.
            if (!contains(ours_, option))
                return Negotiation(telnet::WONT, option);
            // Example: with us No, a DO 44 (44 in ours) sets Yes and answers WILL 44. After our
            // own WILL 44 (WantYes), the same DO is the acknowledgement: the state becomes Yes and
            // nothing is sent.
            if (us == State::No) {
                us = State::Yes;
                return Negotiation(telnet::WILL, option);
            }
            us = State::Yes;
            return {};
        case telnet::DONT:
            // A DONT while our WILL is still pending is the server's refusal, recorded for
            // refusedUs.
            if (us == State::WantYes)
                refusedUs_.at(option) = true;
            if (us == State::Yes) {
                us = State::No;
                return Negotiation(telnet::WONT, option);
            }
            us = State::No;
            return {};
        case telnet::WILL:
            // An option we offer is welcome on the server's side too: some servers answer our
            // WILL COM-PORT-OPTION with their own WILL.
            if (!contains(theirs_, option) && !contains(ours_, option)) {
                return Negotiation(telnet::DONT, option);
            }
            if (them == State::No) {
                them = State::Yes;
                return Negotiation(telnet::DO, option);
            }
            them = State::Yes;
            return {};
        case telnet::WONT:
            // Only a WONT that turns off a side that was Yes is acknowledged with DONT. A WONT
            // answering our pending DO just sets No.
            if (them == State::Yes) {
                them = State::No;
                return Negotiation(telnet::DONT, option);
            }
            them = State::No;
            return {};
        default:
            return {};
    }
}

}  // namespace comm::rfc2217
