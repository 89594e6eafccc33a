#pragma once

#include <array>
#include <cstddef>

#include "core/click_rules.h"
#include "core/controls.h"
#include "core/window.h"

namespace kel20 {

// The controls of one alarm group: Option1..Option8 (dose) or Option9..Option16 (dose rate), the
// last one "Custom", with the custom level box and its unit list.
struct AlarmOptions {
    const std::array<core::OptionButton*, 8>& options;
    core::TextBox& box;
    core::ListBox& list;
};

// The custom box and its unit list shown or hidden together.
void ShowCustomLevel(const AlarmOptions& g, bool shown);

// The option family: a fixed level hides the custom box and its list and empties the box (the
// rule does not look at the option's value); "Custom" shows them while it is selected, and
// looks again when it loses the focus (the text stays when it hides them).
void WireAlarmOptions(core::QuietRules& rules, const AlarmOptions& g);

// What the unit system relabels: the fixed levels of both groups, the chirp rates, the unit
// lists, and the custom boxes that the lists' entries give the unit of.
struct UnitControls {
    AlarmOptions dose;
    AlarmOptions rate;
    const std::array<core::OptionButton*, 5>& chirp;
};

// The captions and unit lists for the units selected (`rUnits`), keeping each list's entry; with
// `convert` both custom boxes are converted into those units, as every unit switch does.
void ShowUnitsOn(const UnitControls& c, bool rUnits, bool convert);

}  // namespace kel20
