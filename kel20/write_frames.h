#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kel20/record.h"

namespace kel20 {

// The write commands of the KEL-20 record, without frame ("#", checksum) or carriage return.

// The three settings digits K1 K2 K3; K2 bit 0 is always 1.
std::string SettingsDigits(Settings s);

// W_P + dose-rate alarm code + dose alarm code + _K + the settings digits.
std::string SettingsAlarmFrame(std::string_view doseRateCode, std::string_view doseCode,
                               const Settings& s);

// The chirp digit of the selected option optChrp0..optChrp4; "1" for optChrp1 or none (-1).
char ChirpDigit(int selectedOption);

// The serial number box as six decimal digits, its fraction dropped ("12.7" -> "000012").
std::string SerialDigits(std::string_view serialText);

// W_U + chirp digit, then in factory mode _R + the serial number's six digits.
std::string ChirpSerialFrame(int selectedChirp, std::optional<std::string_view> factorySerial);

// W_C carries the reference field in µSv/h or in tenths of mR/h.
inline constexpr int32_t kCalibrationStepsSv = 1;
inline constexpr int32_t kCalibrationStepsR = 10;

// The dose reset; the dose read back afterwards is kDoseRead.
inline constexpr std::string_view kResetDoseCommand = "W_D0";

}  // namespace kel20
