#include "shell/settings_file.h"

#include <cmath>
#include <limits>

#include "core/text_file.h"

namespace shell {

// Reads a decimal number with at most one point, digit by digit, and rounds it. A second point, a
// sign after the start or any other character ends it: "2.5" gives 2, "3.5" gives 4 and "7x" gives
// 7.
int16_t PortNumber(std::string_view portText) {
    // Blanks are skipped wherever they stand ("1 2" reads as 12); the number ends at the first
    // other character that cannot continue it.
    double value = 0;
    double scale = 0;  // 0 before the point, then 0.1, 0.01, ...
    bool negative = false;
    bool started = false;
    for (char c : portText) {
        if (c == ' ' || c == '\t' || c == '\n')
            continue;
        if (!started && (c == '-' || c == '+')) {
            negative = c == '-';
            started = true;
            continue;
        }
        if (c >= '0' && c <= '9') {
            started = true;
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                value += (c - '0') * scale;
                scale /= 10;
            }
            continue;
        }
        if (c == '.' && scale == 0) {
            started = true;
            scale = 0.1;
            continue;
        }
        break;
    }
    if (negative)
        value = -value;
    const double rounded = std::nearbyint(value);  // halves go to the even number
    // A value outside -32768..32767, such as "40000", gives 0 rather than a wrapped number.
    if (!(rounded >= std::numeric_limits<int16_t>::min() &&
          rounded <= std::numeric_limits<int16_t>::max())) {
        return 0;
    }
    return static_cast<int16_t>(rounded);
}

Settings ParseSettings(std::string_view fileBytes) {
    Settings s;
    const std::vector<std::string> lines = core::SplitLines(fileBytes);
    if (!lines.empty()) {
        const std::string& line = lines[0];
        // "COMn" has one digit after "COM"; otherwise the port is the last two characters.
        const size_t keep = line.size() == 4 ? 1 : 2;
        // "COM3" keeps "3" and "COM12" keeps "12"; a line of two characters or fewer is kept
        // whole.
        s.portText = line.size() <= keep ? line : line.substr(line.size() - keep);
        s.comPort = PortNumber(s.portText);
    }
    if (lines.size() > 1)
        s.printerName = lines[1];
    if (lines.size() > 2)
        s.certFileName = lines[2];
    return s;
}

std::string FormatSettings(const Settings& s) {
    return "COM" + s.portText + "\r\n" + s.printerName + "\r\n" + s.certFileName + "\r\n";
}

SettingsLoad LoadSettings(const std::string& dir) {
    SettingsLoad result;
    const core::FileRead file = core::ReadWholeFile(core::PathIn(dir, kSettingsFileName));
    // A missing file keeps the default status Missing and empty settings; only a file that was
    // read is parsed.
    switch (file.status) {
        case core::ReadStatus::Missing:
            return result;
        case core::ReadStatus::Unreadable:
            result.status = LoadStatus::Unreadable;
            result.error = file.error;
            return result;
        case core::ReadStatus::Read:
            break;
    }
    result.status = LoadStatus::Loaded;
    result.settings = ParseSettings(file.bytes);
    return result;
}

std::string SaveSettings(const Settings& s, const std::string& dir) {
    return core::WriteFileAtomic(core::PathIn(dir, kSettingsFileName), FormatSettings(s), 0644);
}

}  // namespace shell
