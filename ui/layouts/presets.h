/*
 * Gives one grid table that layouts.cpp assigns to frmDefSet1 through frmDefSet5, so a change here
 * moves the controls of all five windows. The body has two columns. The left container holds the
 * chirper frame and the alarm frame. The right container holds the display, function, mode and
 * units frames. txtDesc and the button row each span both columns below.
 */
#pragma once

#include "ui/layout.h"

// frmDefSet1 to frmDefSet5, the preset windows "Default Settings N" (one table for all five):
// chirper and alarms on the left, display, button functions, mode and units on the right, the
// description and the buttons below.
namespace ui::layouts {

// Frame4 is nested in Frame7 under chkChirp_on. Its five options fill three rows by two columns
// with row 0 of column 1 left empty: optChrp0 to optChrp2 run down column 0, and optChrp3 and
// optChrp4 take rows 1 and 2 of column 1.
inline constexpr Place kFrmDefSet[] = {
    {"left", "", 0, 0},
    {"right", "", 0, 1},

    {"Frame7", "left", 0, 0},
    {"chkChirp_on", "Frame7", 0, 0},
    {"Frame4", "Frame7", 1, 0},
    {"optChrp0", "Frame4", 0, 0},
    {"optChrp1", "Frame4", 1, 0},
    {"optChrp2", "Frame4", 2, 0},
    {"optChrp3", "Frame4", 1, 1},
    {"optChrp4", "Frame4", 2, 1},

    {"Frame1", "left", 1, 0},
    {"Label1", "Frame1", 0, 0, 1, 1, Align::Right},
    {"Label12", "Frame1", 0, 1, 1, 1, Align::Right},
    {"txtAl_0", "Frame1", 0, 2},
    {"lblUnit_1", "Frame1", 0, 3, 1, 1, Align::Left},
    {"Label13", "Frame1", 1, 1, 1, 1, Align::Right},
    {"txtAl_1", "Frame1", 1, 2},
    {"lblUnit_2", "Frame1", 1, 3, 1, 1, Align::Left},
    {"Label6", "Frame1", 2, 0, 2, 1, Align::Right},
    {"txtDral", "Frame1", 2, 2},
    {"lblUnitDR_1", "Frame1", 2, 3, 1, 1, Align::Left},
    {"Label5", "Frame1", 3, 0, 2, 1, Align::Right},
    {"txtTimerAl", "Frame1", 3, 2},
    {"chkDoseAlarm", "Frame1", 4, 2, 2},
    {"chkDoseRateAlarm", "Frame1", 5, 2, 2},

    {"Frame5", "right", 0, 0, 2},
    {"Check1", "Frame5", 0, 0},
    {"Check2", "Frame5", 0, 1},
    {"Check3", "Frame5", 0, 2},
    {"Frame6", "right", 1, 0, 2},
    {"chkButton", "Frame6", 0, 0},
    {"chkAlarmAck", "Frame6", 0, 1},
    {"chkDoseClear", "Frame6", 1, 0},
    {"chkBatterytest", "Frame6", 1, 1},
    {"chkSwitch", "Frame6", 2, 0},
    {"chkChirp", "Frame6", 2, 1},
    {"chkDisplay", "Frame6", 3, 0},
    {"Frame3", "right", 2, 0},
    {"optSystem", "Frame3", 0, 0},
    {"optStandAlone", "Frame3", 1, 0},
    {"Frame2", "right", 2, 1},
    {"optR", "Frame2", 0, 0},
    {"optSv", "Frame2", 1, 0},

    {"txtDesc", "", 1, 0, 2},
    {"buttons", "", 2, 0, 2},
    {"Command2", "buttons", 0, 0},
    {"Command1", "buttons", 0, 1},
    {"Command3", "buttons", 0, 2},
    {"Cancel", "buttons", 0, 3},
};

}  // namespace ui::layouts
