#pragma once

#include "ui/layout.h"

// frmConfig22, the KEL-20/30 (KEL-22/32) configuration window: identity, counters and the flag
// legend on the left, read-outs and alarms in the middle, the option groups on the right, the
// buttons below.
namespace ui::layouts {

inline constexpr Place kFrmConfig22[] = {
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

    // counters
    {"counters", "left", 1, 0},
    {"Label22", "counters", 0, 0, 1, 1, Align::Right},
    {"txtGM", "counters", 0, 1},
    {"lblUnit_3", "counters", 0, 2, 1, 1, Align::Left},
    {"Label20", "counters", 1, 0, 1, 1, Align::Right},
    {"txtWork", "counters", 1, 1},
    {"Label11", "counters", 2, 0, 1, 1, Align::Right},
    {"TxtID", "counters", 2, 1},
    {"Label15", "counters", 3, 0, 1, 1, Align::Right},
    {"txtMemo", "counters", 3, 1, 2},
    // the flag legend, shown by a click on "Errors:"
    {"lstErrors", "left", 2, 0},

    // read-outs and error flags
    {"readouts", "middle", 0, 0},
    {"Label8", "readouts", 0, 0, 1, 1, Align::Right},
    {"lblDose", "readouts", 0, 1, 1, 1, Align::Right},
    {"lblUnit_0", "readouts", 0, 2, 1, 1, Align::Left},
    {"Label6", "readouts", 1, 0, 1, 1, Align::Right},
    {"lblDoseRate", "readouts", 1, 1, 1, 1, Align::Right},
    {"lblUnitDR_0", "readouts", 1, 2, 1, 1, Align::Left},
    {"Label18", "readouts", 2, 0, 1, 1, Align::Right},
    {"lbltDrTime", "readouts", 2, 1, 1, 1, Align::Right},
    {"Label21", "readouts", 3, 0, 1, 1, Align::Right},
    {"lblBatt", "readouts", 3, 1, 1, 1, Align::Right},
    {"Label23", "readouts", 3, 2, 1, 1, Align::Left},
    {"Label9", "readouts", 4, 0, 1, 1, Align::Right},
    {"flags", "readouts", 4, 1, 2},
    {"lblFlag_0", "flags", 0, 0},
    {"lblFlag_1", "flags", 0, 1},
    {"lblFlag_2", "flags", 0, 2},
    {"lblFlag_3", "flags", 0, 3},
    {"lblFlag_4", "flags", 0, 4},
    {"lblFlag_5", "flags", 0, 5},
    {"lblFlag_6", "flags", 0, 6},
    {"lblFlag_7", "flags", 0, 7},

    // alarms
    {"alarms", "middle", 1, 0},
    {"Label5", "alarms", 0, 0, 4, 1, Align::Left},
    {"Label7", "alarms", 1, 0, 1, 1, Align::Right},
    {"Label12", "alarms", 1, 1, 1, 1, Align::Right},
    {"txtAl_0", "alarms", 1, 2},
    {"lblUnit_1", "alarms", 1, 3, 1, 1, Align::Left},
    {"Label13", "alarms", 2, 1, 1, 1, Align::Right},
    {"txtAl_1", "alarms", 2, 2},
    {"lblUnit_2", "alarms", 2, 3, 1, 1, Align::Left},
    {"Label17", "alarms", 3, 0, 2, 1, Align::Right},
    {"txtDral", "alarms", 3, 2},
    {"lblUnitDR_1", "alarms", 3, 3, 1, 1, Align::Left},
    {"Label19", "alarms", 4, 0, 2, 1, Align::Right},
    {"txtTimerAl", "alarms", 4, 2},
    {"chkDoseAlarm", "alarms", 5, 2, 2},
    {"chkDoseRateAlarm", "alarms", 6, 2, 2},

    // option groups and settings
    {"Frame3", "right", 0, 0},
    {"optStandAlone", "Frame3", 0, 0},
    {"optSystem", "Frame3", 0, 1},
    {"Frame2", "right", 0, 1},
    {"optSv", "Frame2", 0, 0},
    {"optR", "Frame2", 0, 1},
    {"Frame1", "right", 1, 0, 2},
    {"OptState_0", "Frame1", 0, 0},
    {"OptState_1", "Frame1", 0, 1},
    {"OptState_2", "Frame1", 0, 2},
    {"OptState_3", "Frame1", 0, 3},
    {"chkChirp_on", "right", 2, 0, 2},
    {"Frame4", "right", 3, 0, 2},
    {"optChrp0", "Frame4", 0, 0},
    {"optChrp1", "Frame4", 1, 0},
    {"optChrp2", "Frame4", 2, 0},
    {"optChrp3", "Frame4", 1, 1},
    {"optChrp4", "Frame4", 2, 1},
    {"display", "right", 4, 0, 2},
    {"Label2", "display", 0, 0, 1, 1, Align::Left},
    {"Check1", "display", 0, 1},
    {"Check2", "display", 0, 2},
    {"Check3", "display", 0, 3},
    {"functions", "right", 5, 0, 2},
    {"Label14", "functions", 0, 0, 1, 1, Align::Left},
    {"chkButton", "functions", 0, 1},
    {"chkAlarmAck", "functions", 0, 2},
    {"chkDoseClear", "functions", 1, 1},
    {"chkBatterytest", "functions", 1, 2},
    {"chkSwitch", "functions", 2, 1},
    {"chkChirp", "functions", 2, 2},
    {"chkDisplay", "functions", 3, 1},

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

// The buttons take R W D P F E A C and the main menu F K O H; "Work:" has no letter left.
inline constexpr AccessKey kFrmConfig22Keys[] = {
    {"Label1", "txtSerial", 'N'},       // Serial Number
    {"Label4", "txtFieldValue", 'L'},   // Cal. Coeff.
    {"Label10", "txtTestResult", 'U'},  // Detector Test Result
    {"Label22", "txtGM", 'V'},          // Service Counter
    {"Label11", "TxtID", 'I'},         {"Label15", "txtMemo", 'M'}, {"Label12", "txtAl_0", '1'},
    {"Label13", "txtAl_1", '2'},       {"Label17", "txtDral", 'S'},  // Dose Rate
    {"Label19", "txtTimerAl", 'T'},
};

}  // namespace ui::layouts
