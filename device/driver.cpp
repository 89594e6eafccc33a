/*
 * Wraps a family driver's dose reset and records the outcome in the session's event log, naming
 * what was reset and whether the read-back came back.
 */
#include "device/driver.h"

namespace device {

std::optional<std::string> ResetDose(Driver& driver, Session& session, const DoseReset& what) {
    std::optional<std::string> readBack = driver.resetDose(session, what);
    std::string done;
    if (what.dose && what.serviceCounter) {
        done = "Dose and service counter";
    } else if (what.dose) {
        done = "Dose";
    } else if (what.serviceCounter) {
        done = "Service counter";
    }
    // nothing confirmed: only the read-back ran
    if (!done.empty())
        session.eventLog().add(done + (readBack ? " reset" : " reset failed"));
    // The read-back is returned unchanged, whether or not a line was logged.
    return readBack;
}

}  // namespace device
