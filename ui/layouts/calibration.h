/*
 * Grid tables for frmCalibrate and frmCalibMsg.
 */
#pragma once

#include "ui/layout.h"

// The calibration dialogs.
namespace ui::layouts {

// Frame1 and the buttons container span all three columns of the label, value box and units row
// below them.
inline constexpr Place kFrmCalibrate[] = {
    {"Frame1", "", 0, 0, 3},       {"optSv", "Frame1", 0, 0},
    {"optR", "Frame1", 0, 1},      {"Label2", "", 1, 0},
    {"txtFieldValue", "", 1, 1},   {"lblUnits", "", 1, 2, 1, 1, Align::Left},
    {"buttons", "", 2, 0, 3},      {"cmdCalibrate", "buttons", 0, 0},
    {"cmdClose", "buttons", 0, 1},
};

inline constexpr Place kFrmCalibMsg[] = {
    {"Label1", "", 0, 0, 1, 1, Align::Center},
};

}  // namespace ui::layouts
