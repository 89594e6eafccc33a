#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kel2030 {

// The write commands of the KEL-20/30 record, built from the texts and states of the window's
// controls. Each returns the command without frame ("#", checksum) or carriage return.

std::string SerialCommand(std::string_view serialText);  // W_R + 6 hex
std::string IdCommand(std::string_view idText);          // W_I + shortest hex
std::string WorkCommand(std::string_view workText);      // W_W + 6 hex
std::string MemoCommand(std::string_view memoText);      // W_M1 + trimmed text, " " if none

// Command 5: chirp rate digit (0..4), settings bytes K and k; in factory mode the units follow.
struct Settings {
    int chirpRate = 0;
    uint8_t bitsK = 0;
    uint8_t bitsk = 0;
    bool factoryMode = false;
    bool rUnits = false;
};
std::string SettingsCommand(const Settings& s);

// Command 6 from the two alarm boxes (the caller empties txtAl(1) in Stand Alone mode first).
struct AlarmCommandResult {
    std::string command;
    int count = 0;  // 0 means "No Dose Alarms set"
};
AlarmCommandResult AlarmCommand(std::string_view alarm1Text, std::string_view alarm2Text);

std::string DoseRateCommand(std::string_view doseRateText);  // W_U + 6 hex of tenths
std::string TimerCommand(std::string_view timerText);        // W_O + 6 hex of ticks

// Command 9 from the selected status option: 0 OFF, 1..3 IN1..IN3, -1 none selected.
std::string StatusCommand(int selectedState);

// The reset of the parts the operator confirmed: the dose with the maximum dose rate and its
// time, and the service counter; "_F1" ends it. "" when neither part was confirmed.
std::string ResetCommand(bool dose, bool serviceCounter);

// W_C carries the reference field in tenths of µSv/h or tenths of mR/h.
inline constexpr int32_t kCalibrationStepsSv = 10;
inline constexpr int32_t kCalibrationStepsR = 10;

// The operator asks for the service-counter reset by typing KLOVA over the counter value, in any
// case, with or without blanks around it.
bool RequestsCounterReset(std::string_view serviceCounterText);

// Blank after trimming blanks: the alarm warnings test this.
bool IsBlank(std::string_view text);

}  // namespace kel2030
