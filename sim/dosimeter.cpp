#include "sim/dosimeter.h"

#include <cmath>

#include "sim/protocol.h"
#include "sim/text.h"

namespace sim {

namespace {
constexpr double kDeadTime = 80e-6;  // s the detector stays blind after each pulse
// pulses per second per µSv/h of the two detector types
constexpr double kSensitivityKel20 = 0.08;
constexpr double kSensitivityKel2030 = 0.1;
}  // namespace

std::string_view FamilyName(Family f) {
    switch (f) {
        case Family::Kel20:
            return "KEL-20";
        case Family::Kel2030:
            return "KEL-20/30";
        case Family::Kel2232:
            return "KEL-22/32";
        case Family::WrongType:
            return "3.51 (wrong type)";
    }
    return "?";
}

Dosimeter Dosimeter::Make(Family f) {
    Dosimeter d;
    d.family = f;
    d.flags = 0;
    d.calibrationUnit = 'S';
    if (d.kel20Protocol()) {
        d.serial = 1234;
        // "1V" + program version + month and year; versions from 91 to 94 lack "Show Only"
        d.version = f == Family::WrongType ? "1V3.510297" : "1V1.070596";
        d.detectorTest = "101099";
        d.calibrationValue = 3000;  // µSv/h
        d.chirp = 1;
        // dose alarm set and shown; button enabled (K2 bit 0 is always 1); chirper on, Sv units
        d.kel20Settings = 0x835;
        d.doseRateAlarmCode = "0102";  // 100 µSv/h
        d.doseAlarmCode = "0103";      // 1 mSv
        d.kel20Dose = 123;
        d.coefficient = CalibrationCoefficient(d, d.calibrationUnit, d.calibrationValue);
        return d;
    }
    const bool system = f == Family::Kel2232;
    d.serial = 0x003039;
    d.version = "1V52.10298";
    d.detectorTest = "098101";
    d.calibrationValue = 30000;  // tenths of µSv/h
    d.coefficient = CalibrationCoefficient(d, d.calibrationUnit, d.calibrationValue);
    d.chirp = 0;
    d.settingsK = 0xC0;                  // chirper on, button on, Sv units, default display dose
    d.settingsk = system ? 0x01 : 0x80;  // System mode; Stand Alone with dose alarm shown
    d.timerAlarm = 0xFFFFFF;             // off in Stand Alone, the longest timer in System mode
    d.serviceCounter = 1234;
    d.dose = 1234;
    d.maxDoseRate = 25;
    d.maxDoseRateTime = 100000;  // 3556 s after the dose was cleared
    d.doseRateAlarm = 1000;
    d.doseAlarms = system ? std::vector<uint32_t>{10000, 50000} : std::vector<uint32_t>{10000};
    d.clockTicks = 0x0A2C2A;
    d.id = system ? 4711 : 0;
    d.status = system ? 1 : 0;
    d.statusH = !system;
    d.statush = false;
    d.work = 42;
    d.battery = 87;
    d.memo = system ? "SYSTEM DEMO" : "DEMO";
    return d;
}

Dosimeter Dosimeter::MakeKel20CustomAlarms(bool rUnits) {
    Dosimeter d = Make(Family::Kel20);
    d.serial = rUnits ? 2002 : 2001;
    // K3 bit 0 is the unit system: 1 Sv, 0 R
    d.kel20Settings = rUnits ? 0x834 : 0x835;
    d.doseRateAlarmCode = "1501";
    d.doseAlarmCode = "0253";
    d.kel20Dose = 1234;
    d.coefficient = CalibrationCoefficient(d, d.calibrationUnit, d.calibrationValue);
    return d;
}

uint32_t CalibrationCoefficient(const Dosimeter& d, char unit, uint32_t value) {
    // The field in µSv/h: the KEL-20 is sent µSv/h, the other family tenths; both are sent
    // tenths of mR/h, and 1 mR/h counts as 10 µSv/h.
    const double field = unit == 'R' || d.kel20Protocol() ? value : value / 10.0;
    // each detector lies within 2 % of its type, set by its serial number
    const double spread = 1.0 + (static_cast<int>(d.serial % 41) - 20) / 1000.0;
    const double sensitivity =
        (d.kel20Protocol() ? kSensitivityKel20 : kSensitivityKel2030) * spread;
    const double pulses = sensitivity * field;
    // field / counted pulses, where counted = pulses / (1 + pulses * dead time)
    const double coefficient = 1000.0 * (1.0 + pulses * kDeadTime) / sensitivity;
    return static_cast<uint32_t>(std::lround(coefficient));
}

std::string Answer(Dosimeter& d, std::string_view command) {
    return d.kel20Protocol() ? protocol::AnswerKel20(d, command)
                             : protocol::AnswerKel2030(d, command);
}

namespace protocol {

bool ApplyCalibration(Dosimeter& d, std::string_view data) {
    if (data.size() != 7 || (data[0] != 'S' && data[0] != 'R') || !text::IsHex(data.substr(1))) {
        return false;
    }
    d.calibrationUnit = data[0];
    d.calibrationValue = static_cast<uint32_t>(text::HexValue(data.substr(1)));
    d.coefficient = CalibrationCoefficient(d, d.calibrationUnit, d.calibrationValue);
    // a calibrated dosimeter clears its calibration-error flag
    d.flags = static_cast<uint8_t>(d.flags & (d.kel20Protocol() ? 0xFE : 0x7F));
    return true;
}

}  // namespace protocol
}  // namespace sim
