/*
 * Turns each Problem into a beep flag and a host message, and maps the link's failures onto those
 * problems. report asks ReportFor for the Report, beeps first when it says so, then hands the
 * message to the host.
 */
#include "device/reporter.h"

namespace device {

Report ReportFor(Problem problem, const std::string& detail) {
    using core::Buttons;
    using core::Icon;
    switch (problem) {
        case Problem::PortNotOpened:
            // the system's own description of the error, without a title
            return {true, {detail, "", Icon::None, Buttons::Ok}};
        case Problem::NoReply:
            return {false, {"COMMUNICATION ERROR !!", "ERROR", Icon::None, Buttons::Ok}};
        case Problem::IdentificationFailed:
            return {false, {"COMMUNICATION ERROR !", "ERROR", Icon::None, Buttons::Ok}};
        case Problem::ConnectionLost:
            return {true, {detail, "ERROR", Icon::Critical, Buttons::Ok}};
        case Problem::WrongType:
            return {
                false,
                {"Wrong Dosimeter Type, Remove Dosimeter !", "ERROR", Icon::Critical, Buttons::Ok}};
    }
    // Reached only for a value outside the enum; the empty Report neither beeps nor carries text.
    return {};
}

void Reporter::report(Problem problem, const std::string& detail) {
    const Report r = ReportFor(problem, detail);
    if (r.beep)
        host_.beep();
    host_.message(r.message);
}

void Reporter::linkFailed(comm::LinkFailure failure, const std::string& detail) {
    switch (failure) {
        case comm::LinkFailure::PortNotOpened:
            report(Problem::PortNotOpened, detail);
            return;
        case comm::LinkFailure::NoReply:
            // The detail of a NoReply is not passed on; its message is fixed.
            report(Problem::NoReply);
            return;
        case comm::LinkFailure::ConnectionLost:
            report(Problem::ConnectionLost, detail);
            return;
    }
}

}  // namespace device
