#pragma once

#include <string>

namespace comm {

// Why a serial port could not be opened, as far as the operator can act on it.
enum class OpenFailure {
    NotFound,          // no such device
    PermissionDenied,  // the user may not open it
    InUse,             // another program holds it
    Other,
};

// The operator's message for a port that could not be opened. systemText is the system's own
// description, appended where it adds something.
std::string DescribeOpenFailure(OpenFailure kind, const std::string& device,
                                const std::string& systemText);

}  // namespace comm
