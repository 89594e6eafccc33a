/*
 * Turns a Progress into the status-line text; only Reading and Writing show a count.
 */
#include "device/progress.h"

namespace device {

std::string ProgressText(const Progress& p) {
    auto counted = [&p](const char* what) {
        // Without a count, or before the first step, the text ends in an ellipsis; step 2 of 4
        // gives "Reading 2 of 4".
        if (p.steps <= 1 || p.step < 1)
            return std::string(what) + "…";
        return std::string(what) + " " + std::to_string(p.step) + " of " + std::to_string(p.steps);
    };
    switch (p.activity) {
        case Activity::Identifying:
            return "Identifying…";
        case Activity::Reading:
            return counted("Reading");
        case Activity::Writing:
            return counted("Writing");
        case Activity::ResettingDose:
            return "Resetting dose";
        case Activity::Calibrating:
            return "Calibrating";
    }
    return {};
}

}  // namespace device
