#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"

namespace reports {

// The configuration printouts: one page of plain ASCII text built from what a configuration
// window shows, each line ended by CR LF, no form feed. The windows fill the fields from their
// controls; the builders below only join texts.

// The button functions the printouts name, in the order they are printed.
struct ButtonFunctions {
    bool enabled = false;      // chkButton
    bool doseClear = false;    // chkDoseClear
    bool setAndShow = false;   // chkDoseAlarm
    bool showOnly = false;     // chkDoseRateAlarm
    bool batteryTest = false;  // chkBatterytest
    bool switchOnOff = false;  // chkSwitch
    bool chirpOnOff = false;   // chkChirp
    bool display = false;      // chkDisplay
    bool alarmAck = false;     // chkAlarmAck (the KEL-20 has none)
};

// The chirper as the window shows it.
struct Chirper {
    bool enabled = false;  // chkChirp_on
    int selected = -1;     // first selected of optChrp0..optChrp4, -1 for none
    std::string caption;   // that option button's caption
};

// frmConfig22 (KEL-20/30, KEL-22/32).
struct Kel2030Fields {
    bool unitR = false;        // optR selected
    bool system = false;       // optSystem selected
    bool standAlone = false;   // optStandAlone selected
    std::string serial;        // txtSerial
    std::string version;       // lblVersion
    std::string coefficient;   // txtFieldValue
    std::string dose;          // lblDose
    std::string doseRate;      // lblDoseRate
    std::string doseRateTime;  // lbltDrTime
    Chirper chirper;
    std::string alarm1;              // txtAl(0)
    std::string alarm2;              // txtAl(1)
    std::string doseRateAlarm;       // txtDral
    std::string timerAlarm;          // txtTimerAl
    std::string serviceCounter;      // txtGM
    std::vector<std::string> flags;  // the captions of the visible lblFlag(0..7), in index order
    std::string testResult;          // txtTestResult
    bool displayDose = false;        // Check1
    bool displayId = false;          // Check3
    std::string battery;             // lblBatt
    std::string id;                  // TxtID
    std::string work;                // txtWork
    std::string memo;                // txtMemo
    ButtonFunctions buttons;
};

// frmConfig20 (KEL-20). The alarm options count from 1: Option1..Option8 of the dose alarm and
// Option9..Option16 of the dose-rate alarm as 1..8; 0 when none is selected.
struct Kel20Fields {
    bool unitR = false;
    std::string serial;
    std::string version;
    std::string coefficient;
    std::string dose;
    Chirper chirper;
    int doseAlarm = 0;
    std::string doseAlarmCaption;  // the caption of the selected option
    std::string customDose;        // txtDoseAlarm
    int customDoseUnit = 0;        // listDA's list index
    int doseRateAlarm = 0;
    std::string doseRateAlarmCaption;
    std::string customDoseRate;    // txtDoseRateAlarm
    int customDoseRateUnit = 0;    // listDRA's list index
    std::array<bool, 5> errors{};  // lblEr1..lblEr4, lblLOBAT visible
    std::string testResult;
    bool displayDose = false;
    ButtonFunctions buttons;
};

// The date and time of a printout's heading: "2026-12-13 09:30:05", local time.
std::string PrintoutDateTime(const core::DateTime& t);

std::string Kel2030Printout(const Kel2030Fields& f, std::string_view dateTime);
std::string Kel20Printout(const Kel20Fields& f, std::string_view dateTime);

}  // namespace reports
