/*
 * Gives the one grid table for frmDefConfig, which has three rows in the body. Frame8 with the
 * four number options spans all three columns on top. Below it, the left container, Frame7 and the
 * right container sit side by side, and the button row spans all three columns at the bottom. The
 * left container stacks four frames in one column. Frame5 and Frame6 each hold eight options in
 * two columns of four, with the alarm text box and list in row 4. layouts.cpp pairs this table
 * with no access keys.
 */
#pragma once

#include "ui/layout.h"

// frmDefConfig, "Quick Configuration Defaults": the configuration number on top, display, units
// and chirper on the left, the button functions in the middle, the two alarm groups on the
// right, the buttons below.
namespace ui::layouts {

// Label6 sits in column 0 of Frame7 between the function check boxes and the two alarm check
// boxes. It is left-aligned so it reads as a heading instead of filling its cell. Rows 0 to 8 of
// Frame7 leave no gaps.
inline constexpr Place kFrmDefConfig[] = {
    {"Frame8", "", 0, 0, 3},
    {"optNumber_0", "Frame8", 0, 0},
    {"optNumber_1", "Frame8", 0, 1},
    {"optNumber_2", "Frame8", 0, 2},
    {"optNumber_3", "Frame8", 0, 3},

    {"left", "", 1, 0},
    {"Frame1", "left", 0, 0},
    {"optDispD", "Frame1", 0, 0},
    {"optDispDR", "Frame1", 1, 0},
    {"Frame2", "left", 1, 0},
    {"optSv", "Frame2", 0, 0},
    {"optR", "Frame2", 1, 0},
    {"Frame3", "left", 2, 0},
    {"optChrpOff", "Frame3", 0, 0},
    {"optChrpOn", "Frame3", 0, 1},
    {"Frame4", "left", 3, 0},
    {"optChrp0", "Frame4", 0, 0},
    {"optChrp1", "Frame4", 1, 0},
    {"optChrp2", "Frame4", 2, 0},
    {"optChrp3", "Frame4", 3, 0},
    {"optChrp4", "Frame4", 4, 0},

    {"Frame7", "", 1, 1},
    {"chkButton", "Frame7", 0, 0},
    {"chkDoseClear", "Frame7", 1, 0},
    {"chkBatterytest", "Frame7", 2, 0},
    {"chkSwitch", "Frame7", 3, 0},
    {"chkChirp", "Frame7", 4, 0},
    {"chkDisplay", "Frame7", 5, 0},
    {"Label6", "Frame7", 6, 0, 1, 1, Align::Left},
    {"chkDoseAlarm", "Frame7", 7, 0},
    {"chkDoseRateAlarm", "Frame7", 8, 0},

    {"right", "", 1, 2},
    {"Frame5", "right", 0, 0},
    {"Option1", "Frame5", 0, 0},
    {"Option2", "Frame5", 1, 0},
    {"Option3", "Frame5", 2, 0},
    {"Option4", "Frame5", 3, 0},
    {"Option5", "Frame5", 0, 1},
    {"Option6", "Frame5", 1, 1},
    {"Option7", "Frame5", 2, 1},
    {"Option8", "Frame5", 3, 1},
    {"txtDoseAlarm", "Frame5", 4, 0},
    {"listDA", "Frame5", 4, 1},
    {"Frame6", "right", 1, 0},
    {"Option9", "Frame6", 0, 0},
    {"Option10", "Frame6", 1, 0},
    {"Option11", "Frame6", 2, 0},
    {"Option12", "Frame6", 3, 0},
    {"Option13", "Frame6", 0, 1},
    {"Option14", "Frame6", 1, 1},
    {"Option15", "Frame6", 2, 1},
    {"Option16", "Frame6", 3, 1},
    {"txtDoseRateAlarm", "Frame6", 4, 0},
    {"listDRA", "Frame6", 4, 1},

    {"buttons", "", 2, 0, 3},
    {"cmdSave", "buttons", 0, 0},
    {"cmdCancel", "buttons", 0, 1},
    {"cmdClose", "buttons", 0, 2},
};

}  // namespace ui::layouts
