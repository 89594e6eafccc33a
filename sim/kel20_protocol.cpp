// The KEL-20 command set: the first tag of a read picks one of three fixed reply blocks,
// whatever further tags the command names; a write carries "_" + tag + value groups.
#include <array>

#include "sim/protocol.h"
#include "sim/text.h"

namespace sim::protocol {

namespace {

using text::Hex;

std::string Calibration(const Dosimeter& d) {
    return d.calibrationUnit + Hex(d.coefficient, 10);
}

std::string Status(const Dosimeter& d) {
    return "_F" + Hex(d.flags, 2);
}

std::string Dose(const Dosimeter& d) {
    return text::Dec(d.kel20Dose, 7);
}

// identification block: version right after the head, status digits, detector test, calibration
std::string BlockA(const Dosimeter& d) {
    return "#R_A" + text::Fixed(d.version, 10) + Status(d) + "_j" + text::Fixed(d.detectorTest, 6) +
           "_C" + Calibration(d);
}

// configuration block; it always carries the status digits and the chirp rate
std::string BlockR(const Dosimeter& d) {
    return "#R_R" + text::Dec(d.serial, 6) + Status(d) + "_K" + Hex(d.kel20Settings, 3) + "_P" +
           text::Fixed(d.doseRateAlarmCode, 4) + text::Fixed(d.doseAlarmCode, 4) + "_D" + Dose(d) +
           "_U" + std::string(1, static_cast<char>('0' + d.chirp)) + "_C" + Calibration(d);
}

std::string BlockD(const Dosimeter& d) {
    return "#R_D" + Dose(d);
}

constexpr std::string_view kReadTags = "AFjCRKPDU";

std::string Read(const Dosimeter& d, std::string_view tags) {
    const std::vector<std::string_view> list = text::Split(tags, '_');
    for (std::string_view tag : list) {
        if (tag.size() != 1 || kReadTags.find(tag[0]) == std::string_view::npos) {
            return std::string(kReplyUnknownCommand);
        }
    }
    switch (list.front()[0]) {
        case 'A':
            return BlockA(d);
        case 'R':
            return BlockR(d);
        case 'D':
            return BlockD(d);
        default:
            return std::string(kReplyUnknownCommand);
    }
}

// mantissa of three digits and an exponent digit, twice: dose-rate alarm, then dose alarm
bool AlarmCodes(Dosimeter& d, std::string_view v) {
    if (v.size() != 8 || !text::IsDec(v))
        return false;
    d.doseRateAlarmCode = std::string(v.substr(0, 4));
    d.doseAlarmCode = std::string(v.substr(4, 4));
    return true;
}

struct WriteField {
    char tag;
    bool eeprom;  // kept in EEPROM, which takes no writes while the battery is low
    bool (*apply)(Dosimeter&, std::string_view);
};

constexpr std::array kWriteFields{
    WriteField{'P', true, AlarmCodes},
    WriteField{'K', true,
               [](Dosimeter& d, std::string_view v) {
                   if (v.size() != 3 || !text::IsHex(v))
                       return false;
                   d.kel20Settings = static_cast<uint16_t>(text::HexValue(v));
                   return true;
               }},
    WriteField{'U', true,
               [](Dosimeter& d, std::string_view v) {
                   if (v.size() != 1 || v[0] < '0' || v[0] > '4')
                       return false;
                   d.chirp = v[0] - '0';
                   return true;
               }},
    WriteField{'R', true,
               [](Dosimeter& d, std::string_view v) {
                   if (v.size() != 6 || !text::IsDec(v))
                       return false;
                   d.serial = static_cast<uint32_t>(text::DecValue(v));
                   return true;
               }},
    WriteField{'D', false,
               [](Dosimeter& d, std::string_view v) {
                   if (v != "0")
                       return false;
                   d.kel20Dose = 0;
                   return true;
               }},
    WriteField{'C', true, ApplyCalibration},
};

std::string Write(Dosimeter& d, std::string_view command) {
    Dosimeter changed = d;
    for (std::string_view group : text::Split(command.substr(2), '_')) {
        if (group.empty())
            return std::string(kReplyDataError);
        const WriteField* field = nullptr;
        for (const WriteField& f : kWriteFields) {
            if (f.tag == group[0])
                field = &f;
        }
        if (!field)
            return std::string(kReplyUnknownCommand);
        Dosimeter scratch = changed;
        if (!field->apply(scratch, group.substr(1)))
            return std::string(kReplyDataError);
        // with a low battery the write is acknowledged but the EEPROM keeps its old value
        if ((!field->eeprom || !d.lowBattery()) &&
            d.ignoredWrites.find(group[0]) == std::string::npos)
            changed = std::move(scratch);
    }
    d = std::move(changed);
    return "#" + std::string(command);
}

}  // namespace

std::string AnswerKel20(Dosimeter& d, std::string_view command) {
    if (command.starts_with("R_") && command.size() > 2)
        return Read(d, command.substr(2));
    if (command.starts_with("W_") && command.size() > 2)
        return Write(d, command);
    return std::string(kReplyUnknownCommand);
}

}  // namespace sim::protocol
