#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "device/family.h"
#include "device/session.h"

namespace device {

// What the operator asked to reset.
struct DoseReset {
    bool dose = false;            // dose, and where the family keeps them the maximum dose rate
    bool serviceCounter = false;  // the cumulative service counter, where the family has one
};

// One dosimeter family's conversations with the reader, built on the session and the family's
// pure wire functions (the commands it sends, how a reply is cut into fields). The window only
// asks and shows. These are the operations every family has in the same shape; the family's
// record read and write, whose shape is the family's own, sit beside them on its driver class.
class Driver {
  public:
    virtual ~Driver() = default;

    virtual Family family() const = 0;

    // The identification block the insertion poll reads once the dosimeter is detected, already
    // acknowledged; nothing when the read failed (the next tick tries again).
    virtual std::optional<std::string> readIdentification(Session& session) = 0;

    // Resets what `what` names, then reads back the fields the reset clears: the read-back
    // reply, acknowledged, or nothing when a step failed (the window then stays locked until
    // the dosimeter is taken out). The reset command goes through Session::command, so an
    // empty reply is a failed step.
    virtual std::optional<std::string> resetDose(Session& session, const DoseReset& what) = 0;

    // The calibration command with `code` (unit letter and six hex digits), through
    // Session::command: true when the dosimeter took it. The calibration dialogs build the code.
    virtual bool calibrate(Session& session, std::string_view code) = 0;
};

// Driver::resetDose with the outcome in the event log: "Dose reset", "Dose and service counter
// reset", "Dose reset failed".
std::optional<std::string> ResetDose(Driver& driver, Session& session, const DoseReset& what);

}  // namespace device
