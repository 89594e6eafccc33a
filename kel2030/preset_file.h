#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel2030 {

// The five KEL-20/30 preset sets, "set1.txt" to "set5.txt": 27 lines ended by CR LF, one value
// per line, in the order of kPresetLayout.
inline constexpr int kPresetCount = 5;
inline constexpr size_t kPresetLineCount = 27;

// The file name of preset set `number` (1 to 5).
std::string PresetFileName(int number);

enum class PresetKind {
    CheckBox,  // " 0 " or " 1 ": the digit with a blank on either side
    Option,    // "True" or "False"
    Text,      // the text box's contents as typed
};

struct PresetLine {
    const char* control;  // its name in the preset window and, but for txtDesc, in frmConfig22
    PresetKind kind;
};

inline constexpr std::array<PresetLine, kPresetLineCount> kPresetLayout{{
    {"chkChirp_on", PresetKind::CheckBox},
    {"optChrp0", PresetKind::Option},
    {"optChrp1", PresetKind::Option},
    {"optChrp2", PresetKind::Option},
    {"optChrp3", PresetKind::Option},
    {"optChrp4", PresetKind::Option},
    {"chkButton", PresetKind::CheckBox},
    {"chkDoseClear", PresetKind::CheckBox},
    {"chkBatterytest", PresetKind::CheckBox},
    {"chkSwitch", PresetKind::CheckBox},
    {"chkChirp", PresetKind::CheckBox},
    {"chkDisplay", PresetKind::CheckBox},
    {"chkAlarmAck", PresetKind::CheckBox},
    {"Check1", PresetKind::CheckBox},
    {"Check2", PresetKind::CheckBox},
    {"Check3", PresetKind::CheckBox},
    {"optSystem", PresetKind::Option},
    {"optStandAlone", PresetKind::Option},
    {"optSv", PresetKind::Option},
    {"optR", PresetKind::Option},
    {"chkDoseAlarm", PresetKind::CheckBox},
    {"chkDoseRateAlarm", PresetKind::CheckBox},
    {"txtAl_0", PresetKind::Text},
    {"txtAl_1", PresetKind::Text},
    {"txtTimerAl", PresetKind::Text},
    {"txtDral", PresetKind::Text},
    {"txtDesc", PresetKind::Text},
}};

// The lines after which the window makes sure one option of a pair is selected: line 18 closes
// the mode pair, line 20 the unit pair (1-based).
inline constexpr size_t kPresetModeEndLine = 18;
inline constexpr size_t kPresetUnitsEndLine = 20;

// The order in which "Copy from current" and "SET" copy the controls between the preset window
// and frmConfig22: the settings of the file without the description, the mode before the
// default display, the units last.
inline constexpr std::array<const char*, kPresetLineCount - 1> kPresetCopyOrder{
    "chkChirp_on", "optChrp0",   "optChrp1",     "optChrp2",       "optChrp3",
    "optChrp4",    "chkButton",  "chkDoseClear", "chkBatterytest", "chkSwitch",
    "chkChirp",    "chkDisplay", "chkAlarmAck",  "optSystem",      "optStandAlone",
    "Check1",      "Check2",     "Check3",       "chkDoseAlarm",   "chkDoseRateAlarm",
    "txtAl_0",     "txtAl_1",    "txtTimerAl",   "txtDral",        "optSv",
    "optR",
};

// One line's value: a check box's value (0 or 1), an option's selection (1 selected, 0 not), or
// a text.
struct PresetValue {
    int number = 0;
    std::string text;
    bool operator==(const PresetValue&) const = default;
};

using PresetValues = std::array<PresetValue, kPresetLineCount>;

// One line as written, without its line end. Line breaks inside a text become blanks, so a text
// can never push the following values onto the wrong lines.
std::string FormatPresetLine(PresetKind kind, const PresetValue& value);

// One line read back; nothing when it cannot be converted. Blanks around the value are allowed.
// A check box takes a number that rounds to 0 or 1; an option "True" or "False" in any case, or a
// number (non-zero selects).
std::optional<PresetValue> ParsePresetLine(PresetKind kind, std::string_view line);

// The whole file image: the 27 lines, each ended by CR LF.
std::string FormatPreset(const PresetValues& values);

struct PresetRead {
    // The values of the lines read and converted, in file order; fewer than 27 when the file
    // could not be opened, ended early or held a line that cannot be converted.
    std::vector<PresetValue> values;
    bool complete() const { return values.size() == kPresetLineCount; }
};

PresetRead ParsePreset(std::string_view fileBytes);

// Reads preset set `number` from its file in `dir`. A missing or unreadable file reads as no
// lines at all.
PresetRead LoadPreset(int number, const std::string& dir = ".");

// Creates or replaces the file of preset set `number` in `dir` atomically. Returns an empty
// string on success, else the reason; the old file is then left as it was.
std::string SavePreset(int number, const PresetValues& values, const std::string& dir = ".");

}  // namespace kel2030
