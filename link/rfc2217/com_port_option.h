#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/serial_port.h"

namespace comm::rfc2217 {

// Commands of the Telnet COM-PORT option (RFC 2217), client to server. The server answers each
// with the same code plus 100.
namespace comport {
inline constexpr uint8_t SET_BAUDRATE = 1;
inline constexpr uint8_t SET_DATASIZE = 2;
inline constexpr uint8_t SET_PARITY = 3;
inline constexpr uint8_t SET_STOPSIZE = 4;
inline constexpr uint8_t SET_CONTROL = 5;
inline constexpr uint8_t NOTIFY_MODEMSTATE = 7;
inline constexpr uint8_t SET_MODEMSTATE_MASK = 11;
inline constexpr uint8_t kServerOffset = 100;

inline constexpr uint8_t PARITY_NONE = 1;
inline constexpr uint8_t PARITY_ODD = 2;
inline constexpr uint8_t PARITY_EVEN = 3;
inline constexpr uint8_t PARITY_MARK = 4;
inline constexpr uint8_t PARITY_SPACE = 5;

inline constexpr uint8_t STOPSIZE_1 = 1;
inline constexpr uint8_t STOPSIZE_2 = 2;

inline constexpr uint8_t CONTROL_DTR_ON = 8;
inline constexpr uint8_t CONTROL_DTR_OFF = 9;
inline constexpr uint8_t CONTROL_RTS_ON = 11;
inline constexpr uint8_t CONTROL_RTS_OFF = 12;

inline constexpr uint8_t MODEM_DSR = 0x20;
inline constexpr uint8_t MODEM_DSR_CHANGED = 0x02;
}  // namespace comport

// The subnegotiations that set up the server's port: baud rate, data bits, parity, stop bits,
// DTR, RTS, and a modem-state mask that asks for notifications of DSR.
std::string LineSetup(const LineSettings& s, bool dtr, bool rts);

// DSR from a subnegotiation of the COM-PORT option (option byte already removed: command code
// then value), or nothing when it is not a modem-state notification.
std::optional<bool> DsrFromNotification(std::string_view payload);

// Whether a subnegotiation of the COM-PORT option (option byte removed) is the server's
// confirmation of RTS set on or off as asked.
bool ConfirmsRts(std::string_view payload, bool rts);

}  // namespace comm::rfc2217
