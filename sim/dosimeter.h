#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// What kind of dosimeter sits in the simulated reader. Kel2030 and Kel2232 are the same family
// (family mark "52"), in Stand Alone and in System mode; WrongType answers like a KEL-20 but
// identifies itself as the "3.51" type the program refuses.
enum class Family { Kel20, Kel2030, Kel2232, WrongType };

// "KEL-20", "KEL-20/30", "KEL-22/32", "3.51 (wrong type)".
std::string_view FamilyName(Family f);

// Error lines the simulated reader sends ("%" first, no checksum).
inline constexpr std::string_view kReplyChecksumError = "%CHECKSUM ERROR";
inline constexpr std::string_view kReplyUnknownCommand = "%UNKNOWN COMMAND";
inline constexpr std::string_view kReplyDataError = "%DATA ERROR";
inline constexpr std::string_view kReplyNoDosimeter = "%NO DOSIMETER";
inline constexpr std::string_view kReplyNotResponding = "%DOSIMETER NOT RESPONDING";

// One dosimeter's memory as the reader reaches it. Fields marked KEL-20/30 are used by the
// family with mark "52", fields marked KEL-20 by Kel20 and WrongType; the rest by both.
struct Dosimeter {
    Family family = Family::Kel2030;

    uint32_t serial = 0;            // KEL-20/30: hex, up to FFFFFF; KEL-20: decimal, up to 999999
    std::string version;            // "_A", 10 characters; characters 3-4 carry the family mark
    uint8_t flags = 0;              // "_F": KEL-20/30 flag byte; KEL-20 status digits F1 (high), F2
    std::string detectorTest;       // "_j", two groups of 3 characters
    char calibrationUnit = 'S';     // "_C": unit letter of the last calibration field
    uint32_t calibrationValue = 0;  // that field's value as sent with W_C
    uint32_t coefficient = 0;       // "_C": what the last calibration made of it
    int chirp = 0;                  // chirp rate 0..4 ("_u" KEL-20/30, "_U" KEL-20)

    // KEL-20/30
    uint8_t settingsK = 0;         // "_K": chirper, button, ID, alarm ack, R units (bit 3), display
    uint8_t settingsk = 0;         // "_k": alarms, button functions, System mode (bit 0)
    uint32_t timerAlarm = 0;       // "_O", ticks of 128/3600 s; FFFFFF = off in Stand Alone
    uint32_t serviceCounter = 0;   // "_G", tenths of the dose unit
    uint32_t dose = 0;             // "_D", tenths of the dose unit
    uint32_t maxDoseRate = 0;      // "_P", tenths of the dose-rate unit
    uint32_t maxDoseRateTime = 0;  // "_Q", ticks
    uint32_t doseRateAlarm = 0;    // "_U", tenths of the dose-rate unit
    std::vector<uint32_t> doseAlarms;  // "_L", tenths of the dose unit, alarm 1 first (at most 2)
    uint32_t clockTicks = 0;           // "_T", the dosimeter's running clock, ticks
    uint32_t id = 0;                   // "_I"
    int status = 0;                    // "_S" low 7 bits: 0 OFF, 1 IN1, 2 IN2, 3 IN3
    bool statusH = false;              // "_H" of W_S; shown as bit 7 of "_S"
    bool statush = false;              // "_h" of W_S
    uint32_t work = 0;                 // "_W"
    int battery = 0;                   // "_V", percent
    std::string memo;                  // "_M1", at most 16 characters

    // KEL-20
    uint16_t kel20Settings = 0;     // "_K": three hex digits K1 K2 K3
    std::string doseRateAlarmCode;  // "_P" first group: 3-digit mantissa, 1-digit exponent
    std::string doseAlarmCode;      // "_P" second group
    uint32_t kel20Dose = 0;         // "_D", whole µSv

    // Tags whose writes the dosimeter acknowledges but does not keep ("L": the dose alarms), to
    // show a write that did not take.
    std::string ignoredWrites;

    bool operator==(const Dosimeter&) const = default;

    // A dosimeter of family f with the values one fresh from the factory would carry.
    static Dosimeter Make(Family f);
    // A KEL-20 with custom alarms: dose 2500 µSv (2.5 mSv, 0.25 R), dose rate 150 µSv/h
    // (15 mR/h), in R units or in Sv units.
    static Dosimeter MakeKel20CustomAlarms(bool rUnits);

    // Kel20 and WrongType speak the KEL-20 protocol; Kel2030 and Kel2232 the other.
    bool kel20Protocol() const { return family == Family::Kel20 || family == Family::WrongType; }
    // KEL-20 status digit F1 bit 3: its EEPROM takes no writes then.
    bool lowBattery() const { return kel20Protocol() && (flags & 0x80) != 0; }
};

// The coefficient a dosimeter finds in a reference field of `value` (as W_C sends it, in the
// family's steps) and unit letter `unit`: thousandths of µSv/h per counted pulse per second. A
// detector's dead time loses more pulses the stronger the field, so the coefficient grows with it.
uint32_t CalibrationCoefficient(const Dosimeter& d, char unit, uint32_t value);

// The dosimeter's answer to one command (frame and checksum already removed): a "#" reply
// without its checksum, or a "%" line. A write that is refused changes nothing.
std::string Answer(Dosimeter& d, std::string_view command);

}  // namespace sim
