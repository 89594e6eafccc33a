#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kel20 {

// The read commands of the KEL-20 record.
inline constexpr std::string_view kIdentityRead = "R_A_F_j_C";
inline constexpr std::string_view kConfigRead = "R_R_K_P_D_U_C";
inline constexpr std::string_view kConfigReadNoChirp = "R_R_K_P_D_C";
inline constexpr std::string_view kDoseRead = "R_D";

// The configuration read for what lblVersion shows: without "_U" while it is empty.
std::string_view ConfigReadCommand(std::string_view versionLabel);

// A reply's kind, by its first four characters.
enum class ReplyKind { Identity, Configuration, Dose, Other };  // "#R_A", "#R_R", "#R_D"
ReplyKind KindOf(std::string_view reply);

// The status digits "_F" as four-character bit strings, most significant bit first; "" for a
// character that is not an upper-case hex digit (or is missing).
struct StatusDigits {
    std::string f1;
    std::string f2;
};

// The labels the status digits show, in this order, with their bits (digit 0 is F1).
struct StatusLabel {
    std::string_view name;
    int digit;
    int bit;
};
inline constexpr std::array<StatusLabel, 5> kStatusLabels{{
    {"lblEr1", 1, 0},    // calibration error
    {"lblEr2", 1, 1},    // NVRAM error
    {"lblEr3", 1, 2},    // detector error
    {"lblEr4", 0, 0},    // RAM error
    {"lblLOBAT", 0, 3},  // low battery
}};
// The error legend of lstErrors, in this order.
inline constexpr std::array<std::string_view, 4> kErrorLegend{
    "1 = Calibration error", "2 = NVRAM error", "3 = Detector error", "4 = RAM error"};

// Whether the status digits show kStatusLabels[i].
std::array<bool, kStatusLabels.size()> StatusShown(const StatusDigits& s);
// F1 bit 3: the EEPROM takes no writes.
bool LowBattery(const StatusDigits& s);

struct Coefficient {
    std::string fieldValue;  // the unit letter and the number: txtFieldValue
    std::string number;      // the number alone: CalibrationCoefficientText
};

// "#R_A": identification data. A missing tag stays empty.
struct IdentityFields {
    std::optional<std::string> version;  // "_A", 10 characters, e.g. "1V1.060994"
    StatusDigits status;                 // "_F"
    std::optional<Coefficient> coefficient;
    std::optional<std::string> testResult;  // "_j" as shown: "101  099"
};
IdentityFields ParseIdentity(std::string_view reply);

// lblVersion: the last six characters of the version ("060994").
std::string VersionLabel(std::string_view version);
// Versions whose year digits lie strictly between 90 and 95 have no dose-rate "Show Only".
bool LacksShowOnly(std::string_view version);

// The twelve settings bits of "_K", K1 bit 3 first.
enum class Setting {
    DoseAlarm,        // chkDoseAlarm
    BatteryTest,      // chkBatterytest
    DoseClear,        // chkDoseClear
    Switch,           // chkSwitch
    Display,          // chkDisplay
    Chirp,            // chkChirp
    Button,           // chkButton
    Reserved,         // not read; always written as 1
    ShowOnly,         // chkDoseRateAlarm
    Chirper,          // chkChirp_on
    DoseRateDisplay,  // Check2; 0 means Check1 (dose)
    SvUnits,          // optSv; 0 means optR
};
struct Settings {
    std::bitset<12> bits;
    bool operator[](Setting s) const { return bits[index(s)]; }
    void set(Setting s, bool on) { bits[index(s)] = on; }

  private:
    static size_t index(Setting s) { return static_cast<size_t>(s); }
};
// The three digits K1 K2 K3; none unless all three are upper-case hex digits.
std::optional<Settings> DecodeSettings(std::string_view digits);
// Whether the third digit says Sv units (odd); anything else, even a missing digit, is R.
bool SvUnitsDigit(std::string_view digits);

// "#R_R": the configuration. A missing tag stays empty.
struct ConfigFields {
    StatusDigits status;                      // "_F"
    std::optional<std::string> serial;        // "_R": the last four of its six characters
    std::optional<std::string> settings;      // "_K": the three digits as received
    std::optional<std::string> doseRateCode;  // "_P" first group
    std::optional<std::string> doseCode;      // "_P" second group
    std::optional<int> chirp;                 // "_U": option 0..4
    std::optional<int64_t> dose;              // "_D": whole µSv
    std::optional<Coefficient> coefficient;   // "_C"
};
ConfigFields ParseConfig(std::string_view reply);

// "#R_D": the dose in whole µSv; none without "_D".
std::optional<int64_t> ParseDose(std::string_view reply);

// The dose field's seven characters as a whole number of µSv ("A" marks a rebuilt field).
int64_t DoseMicroSv(std::string_view field);
// lblDose after a read: µSv, or mR with a fraction in R units (1234 -> "123.4").
std::string DoseText(int64_t microSv, bool rUnits);

}  // namespace kel20
