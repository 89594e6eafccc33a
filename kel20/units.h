#pragma once

#include <array>
#include <string_view>

#include "kel20/alarm_code.h"

namespace kel20 {

// The captions that follow the unit system, set by ShowUnits.
struct UnitCaptions {
    std::string_view doseUnit;                   // lblUnit
    std::array<std::string_view, 6> doseLevels;  // Option2..Option7
    std::array<std::string_view, 6> rateLevels;  // Option10..Option15
    std::array<std::string_view, 4> chirpRates;  // optChrp1..optChrp4
    std::array<std::string_view, 2> doseList;    // listDA entries 0, 1
    std::array<std::string_view, 2> rateList;    // listDRA entries 0, 1
};
const UnitCaptions& CaptionsFor(bool rUnits);

// A custom box converted into the selected units. ShowUnits converts on every call, also when
// the units did not change; `entry` -1 (nothing selected) counts as 0.
CustomLevel ConvertCustomLevel(std::string_view text, int entry, bool toRUnits);

}  // namespace kel20
