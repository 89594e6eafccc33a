#include "link/frame.h"

#include <cstdint>

namespace comm {

std::string CheckSum(std::string_view command) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    unsigned x = 0;
    for (char c : command)
        x ^= static_cast<unsigned char>(c);
    return {kDigits[(x >> 4) & 0xF], kDigits[x & 0xF]};
}

std::string Frame(std::string_view command) {
    std::string f = "#";
    f += command;
    f += CheckSum(command);
    return f;
}

const char* Describe(ReplyCheck check) {
    switch (check) {
        case ReplyCheck::Accepted:
            return "accepted";
        case ReplyCheck::TooShort:
            return "too short";
        case ReplyCheck::BadChecksum:
            return "bad checksum";
        case ReplyCheck::TooLong:
            return "too long";
    }
    return "";
}

ReplyCheck CheckReplyLine(std::string_view line, std::string& reply) {
    if (line.empty() || line.front() != '#') {
        reply = std::string(line);
        return ReplyCheck::Accepted;
    }
    // a lone "#" has no room for a checksum
    if (line.size() < 2)
        return ReplyCheck::TooShort;
    const std::string_view sum = line.substr(line.size() - 2);
    const std::string_view body = line.substr(0, line.size() - 2);
    // "??" in place of the checksum is taken without a test; the comparison is case-sensitive
    // A two-character line leaves nothing to check: its checksum would be that of "", 00.
    const std::string_view inner = body.empty() ? body : body.substr(1);
    if (sum != "??" && sum != CheckSum(inner))
        return ReplyCheck::BadChecksum;
    reply = std::string(body);
    return ReplyCheck::Accepted;
}

}  // namespace comm
