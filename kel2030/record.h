#pragma once

#include "codec/number_text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kel2030 {

// The read commands of the KEL-20/30 record, in the order a full read sends them.
inline constexpr std::string_view kIdentityRead = "R_R_A_F_j_C";
inline constexpr std::array<std::string_view, 4> kFullRead = {"R_C_K_k_O_G_F", "R_P_D_U_L_Q_T",
                                                              "R_I_S_W_V", "R_u_M1"};
// Read back after a reset: dose, maximum dose rate, its time and the service counter.
inline constexpr std::string_view kResetReadBack = "R_D_P_Q_G";

using codec::Cut;
using codec::FindTag;

// Eight settings or flag bits; bit 7 is the high bit of the first hex digit.
struct Bits8 {
    uint8_t value = 0;
    bool bit(int i) const { return (value >> i) & 1U; }
};

struct AlarmLevels {
    int count = 0;                     // as sent; only the first two levels have a box
    std::array<std::string, 2> texts;  // txtAl(0), txtAl(1); "" where the reply has none
};

struct Coefficient {
    std::string fieldValue;  // first character and the number: txtFieldValue
    std::string number;      // the number alone: CalibrationCoefficientText
};

// The fields one reply carries, each already cut and decoded to what the window shows. A tag
// that is missing, or a bit field whose digits are not upper-case hex, stays empty and leaves
// its controls as they were.
struct ReplyFields {
    std::optional<std::string> serial;          // _R
    std::optional<Bits8> settingsK;             // _K
    std::optional<Bits8> settingsk;             // _k
    std::optional<std::string> maxDoseRate;     // _P, "0.0" of the dose-rate unit
    std::optional<std::string> maxDoseRateAt;   // _Q, hh:mm:ss
    std::optional<AlarmLevels> doseAlarms;      // _L
    std::optional<std::string> doseRateAlarm;   // _U
    std::optional<int64_t> timerSeconds;        // _O
    std::optional<int64_t> doseTenths;          // _D, shown by DoseText
    std::optional<Coefficient> coefficient;     // _C
    std::optional<std::string> version;         // _A
    std::optional<Bits8> flags;                 // _F
    std::optional<std::string> testResult;      // _j
    std::optional<int> status;                  // _S, low 7 bits
    std::optional<std::string> id;              // _I
    std::optional<std::string> work;            // _W
    std::optional<std::string> battery;         // _V, percent
    std::optional<std::string> serviceCounter;  // _G, "0.0" of the dose unit
    std::optional<std::string> memo;            // _M1
    std::optional<int> chirpRate;               // _u, 0..4
};

// Cuts every field of a reply (as handed on by the link: "#" first, checksum removed).
ReplyFields ParseReply(std::string_view reply);

// The accumulated dose as lblDose shows it: whole units in Sv, with ",tenths" in R units.
std::string DoseText(int64_t tenths, bool rUnits);

// Caption of the dose unit labels: "µSv" or "mR".
std::string_view DoseUnit(bool rUnits);
std::string_view DoseRateUnit(bool rUnits);
// Caption of chirp rate 0..4 ("Chirp / Pulse", "Chirp / 0.1 µSv"...); empty for any other rate.
std::string_view ChirpCaption(int rate, bool rUnits);

}  // namespace kel2030
