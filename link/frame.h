#pragma once

#include <string>
#include <string_view>

namespace comm {

// Two upper-case hex digits: XOR of the character codes of `command`.
std::string CheckSum(std::string_view command);

// "#" + command + checksum (the carriage return is added when it is written).
std::string Frame(std::string_view command);

enum class ReplyCheck {
    Accepted,     // handed on (checksum removed from "#" lines)
    TooShort,     // "#" with no room for a checksum
    BadChecksum,  // last two characters are neither the checksum nor "??"
    TooLong,      // longer than any reply (found by the reader of the line, not by the check)
};

// What a check found, for the operator: "accepted", "bad checksum", "too short", "too long".
const char* Describe(ReplyCheck check);

// Checks one received line (without its carriage return). Lines that begin with "#" must end
// in their checksum or "??"; the checksum is removed. Other lines are handed on unchanged.
ReplyCheck CheckReplyLine(std::string_view line, std::string& reply);

}  // namespace comm
