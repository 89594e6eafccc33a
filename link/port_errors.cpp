/*
 * Turns an open-failure kind into the operator's message for one device. Only the
 * permission-denied text differs by platform: outside Windows it adds the group and udev advice,
 * with the rule's name spliced into the literal.
 */
#include "link/port_errors.h"

namespace comm {

std::string DescribeOpenFailure(OpenFailure kind, const std::string& device,
                                const std::string& systemText) {
    switch (kind) {
        case OpenFailure::NotFound:
            return "Serial port " + device + " does not exist.";
        case OpenFailure::PermissionDenied:
#if defined(_WIN32)
            return "Access to serial port " + device + " was denied.";
#else
            // Debian and most distributions give serial ports to the group dialout.
            return "Access to serial port " + device +
                   " was denied. Serial ports belong to the group \"dialout\": add your user to "
                   "it (sudo usermod -aG dialout $USER), then log out and in again. For a USB "
                   "serial adapter, the udev rule " TKV_UDEV_RULE
                   " gives an operators' group access and the stable name /dev/tkv3 (see man "
                   "tkv3-80).";
#endif
        case OpenFailure::InUse:
            return "Serial port " + device + " is in use by another program.";
        // Other leaves the switch for the generic message, the only one that carries the system's
        // text. Device /dev/ttyS0 with systemText "No such device" gives "Serial port /dev/ttyS0
        // could not be opened: No such device."; with an empty systemText the message ends right
        // after "opened".
        case OpenFailure::Other:
            break;
    }
    std::string text = "Serial port " + device + " could not be opened";
    if (!systemText.empty())
        text += ": " + systemText;
    return text + ".";
}

}  // namespace comm
