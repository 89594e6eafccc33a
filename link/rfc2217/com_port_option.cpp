/*
 * Builds and reads the payloads of the COM-PORT option. LineSetup encodes the whole port setup as
 * one byte string, to be sent once the option is agreed. The two readers pick the server's DSR
 * notifications and RTS confirmations out of its subnegotiations, each recognised by its client
 * command code plus kServerOffset.
 */
#include "link/rfc2217/com_port_option.h"

#include "link/rfc2217/telnet.h"

namespace comm::rfc2217 {

namespace {
// Puts the command byte before its value and hands both to Subnegotiation, which frames them as
// one subnegotiation of the option.
std::string request(uint8_t command, const std::string& value) {
    return Subnegotiation(telnet::COM_PORT_OPTION,
                          std::string(1, static_cast<char>(command)) + value);
}

std::string oneByte(uint8_t v) {
    return std::string(1, static_cast<char>(v));
}

// Parity::None, and any value outside the listed cases, maps to PARITY_NONE.
uint8_t parityCode(Parity parity) {
    switch (parity) {
        case Parity::Odd:
            return comport::PARITY_ODD;
        case Parity::Even:
            return comport::PARITY_EVEN;
        case Parity::Mark:
            return comport::PARITY_MARK;
        case Parity::Space:
            return comport::PARITY_SPACE;
        case Parity::None:
            break;
    }
    return comport::PARITY_NONE;
}
}  // namespace

std::string LineSetup(const LineSettings& s, bool dtr, bool rts) {
    const auto baud = static_cast<uint32_t>(s.baud);
    std::string baudBytes;  // network byte order
    // The baud rate goes as four big-endian bytes: 4800 is 0x000012C0, sent as 00 12 C0 preceded
    // by 00.
    for (int shift = 24; shift >= 0; shift -= 8) {
        baudBytes += static_cast<char>((baud >> shift) & 0xFF);
    }
    std::string out = request(comport::SET_BAUDRATE, baudBytes);
    out += request(comport::SET_DATASIZE, oneByte(static_cast<uint8_t>(s.dataBits)));
    out += request(comport::SET_PARITY, oneByte(parityCode(s.parity)));
    out += request(comport::SET_STOPSIZE,
                   oneByte(s.stopBits == 2 ? comport::STOPSIZE_2 : comport::STOPSIZE_1));
    // DTR and RTS are set by two separate SET_CONTROL requests, and RTS is the last setting sent.
    out += request(comport::SET_CONTROL,
                   oneByte(dtr ? comport::CONTROL_DTR_ON : comport::CONTROL_DTR_OFF));
    out += request(comport::SET_CONTROL,
                   oneByte(rts ? comport::CONTROL_RTS_ON : comport::CONTROL_RTS_OFF));
    // The mask names DSR and its change as the modem-state bits the server is asked to notify.
    out += request(comport::SET_MODEMSTATE_MASK,
                   oneByte(comport::MODEM_DSR | comport::MODEM_DSR_CHANGED));
    return out;
}

// Needs a command byte and a state byte, with the command equal to NOTIFY_MODEMSTATE plus 100
// (107). DSR is bit 0x20 of the state, so state 0x22 gives true and 0x02 gives false.
std::optional<bool> DsrFromNotification(std::string_view payload) {
    if (payload.size() < 2)
        return std::nullopt;
    if (static_cast<uint8_t>(payload[0]) != comport::NOTIFY_MODEMSTATE + comport::kServerOffset) {
        return std::nullopt;
    }
    return (static_cast<uint8_t>(payload[1]) & comport::MODEM_DSR) != 0;
}

// True only for a SET_CONTROL answer (code 105) whose value is the RTS code asked for. A DTR
// answer, or the opposite RTS code, gives false.
bool ConfirmsRts(std::string_view payload, bool rts) {
    return payload.size() >= 2 &&
           static_cast<uint8_t>(payload[0]) == comport::SET_CONTROL + comport::kServerOffset &&
           static_cast<uint8_t>(payload[1]) ==
               (rts ? comport::CONTROL_RTS_ON : comport::CONTROL_RTS_OFF);
}

}  // namespace comm::rfc2217
