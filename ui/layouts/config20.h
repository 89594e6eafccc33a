#pragma once

#include "ui/layout.h"

// frmConfig20, the KEL-20 configuration window: identity, status and the error legend on the
// left with the settings boxes below them, the two alarm frames in the middle, units, chirp and
// the quick configuration types on the right, the buttons below.
namespace ui::layouts {

inline constexpr Place kFrmConfig20[] = {
    {"left", "", 0, 0},
    {"middle", "", 0, 1},
    {"right", "", 0, 2},
    {"buttons", "", 1, 0, 3},

    // identity
    {"identity", "left", 0, 0},
    {"Label1", "identity", 0, 0, 1, 1, Align::Right},
    {"txtSerial", "identity", 0, 1},
    {"Label3", "identity", 1, 0, 1, 1, Align::Right},
    {"lblVersion", "identity", 1, 1},
    {"Label4", "identity", 2, 0, 1, 1, Align::Right},
    {"txtFieldValue", "identity", 2, 1},
    {"Label10", "identity", 3, 0, 1, 1, Align::Right},
    {"txtTestResult", "identity", 3, 1},

    // dose and error labels
    {"status", "left", 1, 0},
    {"Label8", "status", 0, 0, 1, 1, Align::Right},
    {"lblDose", "status", 0, 1, 1, 1, Align::Right},
    {"lblUnit", "status", 0, 2, 1, 1, Align::Left},
    {"Label9", "status", 1, 0, 1, 1, Align::Right},
    {"errors", "status", 1, 1, 2},
    {"lblEr1", "errors", 0, 0},
    {"lblEr2", "errors", 0, 1},
    {"lblEr3", "errors", 0, 2},
    {"lblEr4", "errors", 0, 3},
    {"lblLOBAT", "errors", 0, 4},
    // the error legend, shown by a click on "Errors:"
    {"lstErrors", "left", 2, 0},

    // default display and button functions
    {"display", "left", 3, 0},
    {"Label2", "display", 0, 0, 1, 1, Align::Left},
    {"Check1", "display", 0, 1},
    {"Check2", "display", 0, 2},
    {"functions", "left", 4, 0},
    {"Label5", "functions", 0, 0, 1, 1, Align::Left},
    {"chkButton", "functions", 0, 1},
    {"chkDoseClear", "functions", 1, 1},
    {"chkBatterytest", "functions", 1, 2},
    {"chkSwitch", "functions", 2, 1},
    {"chkChirp", "functions", 2, 2},
    {"chkDisplay", "functions", 3, 1},

    // alarms
    {"alarms", "middle", 0, 0},
    {"Label6", "alarms", 0, 0, 1, 1, Align::Left},
    {"chkDoseAlarm", "alarms", 0, 1},
    {"chkDoseRateAlarm", "alarms", 0, 2},
    {"Frame2", "middle", 1, 0},
    {"Option1", "Frame2", 0, 0},
    {"Option2", "Frame2", 1, 0},
    {"Option3", "Frame2", 2, 0},
    {"Option4", "Frame2", 3, 0},
    {"Option5", "Frame2", 0, 1},
    {"Option6", "Frame2", 1, 1},
    {"Option7", "Frame2", 2, 1},
    {"Option8", "Frame2", 3, 1},
    {"txtDoseAlarm", "Frame2", 4, 0},
    {"listDA", "Frame2", 4, 1},
    {"Frame3", "middle", 2, 0},
    {"Option9", "Frame3", 0, 0},
    {"Option10", "Frame3", 1, 0},
    {"Option11", "Frame3", 2, 0},
    {"Option12", "Frame3", 3, 0},
    {"Option13", "Frame3", 0, 1},
    {"Option14", "Frame3", 1, 1},
    {"Option15", "Frame3", 2, 1},
    {"Option16", "Frame3", 3, 1},
    {"txtDoseRateAlarm", "Frame3", 4, 0},
    {"listDRA", "Frame3", 4, 1},

    // units, chirp, quick configuration
    {"Frame1", "right", 0, 0},
    {"optSv", "Frame1", 0, 0},
    {"optR", "Frame1", 1, 0},
    {"chkChirp_on", "right", 1, 0},
    {"Frame4", "right", 2, 0},
    {"optChrp0", "Frame4", 0, 0},
    {"optChrp1", "Frame4", 1, 0},
    {"optChrp2", "Frame4", 2, 0},
    {"optChrp3", "Frame4", 3, 0},
    {"optChrp4", "Frame4", 4, 0},
    {"quick", "right", 3, 0},
    {"Label7", "quick", 0, 0, 2, 1, Align::Left},
    {"chkQuick_0", "quick", 1, 0},
    {"chkQuick_1", "quick", 1, 1},
    {"chkQuick_2", "quick", 2, 0},
    {"chkQuick_3", "quick", 2, 1},
    {"cmdDefine", "quick", 3, 0},
    {"Text1", "quick", 3, 1},

    // the eight buttons
    {"ReadKEL", "buttons", 0, 0},
    {"Okei", "buttons", 0, 1},
    {"cmdResetDose", "buttons", 0, 2},
    {"cmdPrint", "buttons", 0, 3},
    {"cmdFF", "buttons", 0, 4},
    {"cmdCertificate", "buttons", 0, 5},
    {"cmdCalibrate", "buttons", 0, 6},
    {"Cancel", "buttons", 0, 7},

    // what is going on, in words: whose values are shown, what the conversation is doing (the
    // view keeps these notices under the scrolling content)
    {"lblValues", "", 2, 0, 3},
    {"lblProgress", "", 3, 0, 3},
};

// The buttons take R W D P F E A C and the main menu F K O H.
inline constexpr AccessKey kFrmConfig20Keys[] = {
    {"Label1", "txtSerial", 'N'},       // Serial Number
    {"Label4", "txtFieldValue", 'L'},   // Calibration Coeff.
    {"Label10", "txtTestResult", 'U'},  // Detector Test Result
};

}  // namespace ui::layouts
