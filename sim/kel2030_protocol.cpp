// The KEL-20/30 (KEL-22/32) command set: a read names its fields by tag and the reply carries
// exactly those fields, in the order asked; a write carries "_" + tag + value groups.
#include <array>

#include "sim/protocol.h"
#include "sim/text.h"

namespace sim::protocol {

namespace {

using text::Hex;

// Pairs a read tag with the function that renders that field's value; Read finds the entry by
// exact string match on the tag.
struct ReadField {
    std::string_view tag;
    std::string (*format)(const Dosimeter&);
};

// The reply is a count digit, then each alarm as six hex digits, walking doseAlarms from back to
// front. For example, doseAlarms {0x10, 0x200} gives "2" + "000200" + "000010". The count digit is
// '0' plus the size, so it stays a single digit only for sizes up to 9.
std::string Levels(const Dosimeter& d) {
    // the highest alarm first
    std::string s(1, static_cast<char>('0' + d.doseAlarms.size()));
    for (auto it = d.doseAlarms.rbegin(); it != d.doseAlarms.rend(); ++it)
        s += Hex(*it, 6);
    return s;
}

// The table's order does not set the reply's order, because Read emits fields in the order the
// command names them. A tag that is absent here makes the whole read fail.
constexpr std::array kReadFields{
    ReadField{"R", [](const Dosimeter& d) { return Hex(d.serial, 6); }},
    ReadField{"A", [](const Dosimeter& d) { return text::Fixed(d.version, 10); }},
    ReadField{"F", [](const Dosimeter& d) { return Hex(d.flags, 2); }},
    ReadField{"j", [](const Dosimeter& d) { return text::Fixed(d.detectorTest, 6); }},
    ReadField{"C", [](const Dosimeter& d) { return d.calibrationUnit + Hex(d.coefficient, 10); }},
    ReadField{"K", [](const Dosimeter& d) { return Hex(d.settingsK, 2); }},
    ReadField{"k", [](const Dosimeter& d) { return Hex(d.settingsk, 2); }},
    ReadField{"O", [](const Dosimeter& d) { return Hex(d.timerAlarm, 6); }},
    ReadField{"G", [](const Dosimeter& d) { return Hex(d.serviceCounter, 8); }},
    ReadField{"P", [](const Dosimeter& d) { return Hex(d.maxDoseRate, 6); }},
    ReadField{"D", [](const Dosimeter& d) { return Hex(d.dose, 6); }},
    ReadField{"U", [](const Dosimeter& d) { return Hex(d.doseRateAlarm, 6); }},
    ReadField{"L", Levels},
    ReadField{"Q", [](const Dosimeter& d) { return Hex(d.maxDoseRateTime, 6); }},
    ReadField{"T", [](const Dosimeter& d) { return Hex(d.clockTicks, 6); }},
    ReadField{"I", [](const Dosimeter& d) { return Hex(d.id, 8); }},
    ReadField{"S",
              [](const Dosimeter& d) {
                  // Takes the low seven bits from status and bit 7 from statusH. For example,
                  // status 0x05 with statusH set reads back as "85".
                  return Hex(static_cast<unsigned>(d.status & 0x7F) | (d.statusH ? 0x80u : 0u), 2);
              }},
    ReadField{"W", [](const Dosimeter& d) { return Hex(d.work, 6); }},
    ReadField{"V", [](const Dosimeter& d) { return Hex(static_cast<unsigned>(d.battery), 2); }},
    ReadField{"u",
              [](const Dosimeter& d) { return std::string(1, static_cast<char>('0' + d.chirp)); }},
    // the memo runs to the end of the reply, so it is asked for last
    ReadField{"M1", [](const Dosimeter& d) { return text::Fixed(d.memo, 16); }},
};

// Builds "#R" and then, for each tag, "_" + tag + formatted value. For example, tags "R_D" give
// "#R_R" + six hex digits of serial + "_D" + six hex digits of dose. A single unknown tag discards
// everything built so far and yields kReplyUnknownCommand. No checksum is added here.
std::string Read(const Dosimeter& d, std::string_view tags) {
    std::string reply = "#R";
    for (std::string_view tag : text::Split(tags, '_')) {
        const ReadField* field = nullptr;
        for (const ReadField& f : kReadFields) {
            // This is a linear scan that keeps the last match, and every tag in kReadFields is
            // distinct.
            if (f.tag == tag)
                field = &f;
        }
        if (!field)
            return std::string(kReplyUnknownCommand);
        reply += '_';
        reply += tag;
        reply += field->format(d);
    }
    return reply;
}

// Fixed-width hex value of a written field.
bool HexField(std::string_view data, std::size_t digits, uint32_t& out) {
    // The value must be exactly `digits` characters, all hex. On failure `out` is left untouched.
    if (data.size() != digits || !text::IsHex(data))
        return false;
    out = static_cast<uint32_t>(text::HexValue(data));
    return true;
}

bool Bit(std::string_view data, bool& out) {
    // Only "0" and "1" are accepted; anything else, including an empty value, is a data error.
    if (data != "0" && data != "1")
        return false;
    out = data == "1";
    return true;
}

bool Clear(std::string_view data, uint32_t& field) {
    // Only "0" is accepted, so a write can reset a measured counter but never set it to another
    // value.
    if (data != "0")
        return false;
    field = 0;
    return true;
}

// Pairs a one-character tag with a function that parses the group's value into the dosimeter,
// returning false on malformed data.
struct WriteField {
    char tag;
    bool (*apply)(Dosimeter&, std::string_view);
};

constexpr std::array kWriteFields{
    WriteField{'R', [](Dosimeter& d, std::string_view v) { return HexField(v, 6, d.serial); }},
    // the ID is sent in its shortest form
    WriteField{'I',
               [](Dosimeter& d, std::string_view v) {
                   // Unlike the fixed-width fields, this accepts any length up to eight hex
                   // digits.
                   if (v.size() > 8 || !text::IsHex(v))
                       return false;
                   d.id = static_cast<uint32_t>(text::HexValue(v));
                   return true;
               }},
    WriteField{'W', [](Dosimeter& d, std::string_view v) { return HexField(v, 6, d.work); }},
    WriteField{'u',
               [](Dosimeter& d, std::string_view v) {
                   // The chirp value is a single digit from 0 to 4.
                   if (v.size() != 1 || v[0] < '0' || v[0] > '4')
                       return false;
                   d.chirp = v[0] - '0';
                   return true;
               }},
    // the units (bit 3) change only with "_Z", which only the factory sends
    WriteField{'K',
               [](Dosimeter& d, std::string_view v) {
                   uint32_t k = 0;
                   if (!HexField(v, 2, k))
                       return false;
                   // Bit 3 keeps its current value and the other bits come from the write. For
                   // example, current 0x08 with "01" written gives 0x09.
                   d.settingsK = static_cast<uint8_t>((k & ~0x08u) | (d.settingsK & 0x08u));
                   return true;
               }},
    WriteField{'k',
               [](Dosimeter& d, std::string_view v) {
                   uint32_t k = 0;
                   if (!HexField(v, 2, k))
                       return false;
                   d.settingsk = static_cast<uint8_t>(k);
                   return true;
               }},
    WriteField{'Z',
               [](Dosimeter& d, std::string_view v) {
                   // "R" sets bit 3 of settingsK and "S" clears it; any other value is a data
                   // error.
                   if (v != "R" && v != "S")
                       return false;
                   d.settingsK =
                       static_cast<uint8_t>(v == "R" ? d.settingsK | 0x08 : d.settingsK & ~0x08);
                   return true;
               }},
    // count digit, then the levels, highest alarm first; the dosimeter has two alarms
    WriteField{'L',
               [](Dosimeter& d, std::string_view v) {
                   // The count is limited to 0–2, and "0" alone leaves doseAlarms empty.
                   if (v.empty() || v[0] < '0' || v[0] > '2')
                       return false;
                   const std::size_t count = static_cast<std::size_t>(v[0] - '0');
                   // The length must match the count exactly; for example, count 2 needs 1 + 12 =
                   // 13 characters.
                   if (v.size() != 1 + 6 * count)
                       return false;
                   std::vector<uint32_t> levels(count);
                   for (std::size_t i = 0; i < count; ++i) {
                       // The first level sent lands at the last index, so Levels' backward walk
                       // returns the levels in the order they were written.
                       if (!HexField(v.substr(1 + 6 * i, 6), 6, levels[count - 1 - i]))
                           return false;
                   }
                   // This assignment happens only after every level has parsed, so a bad level
                   // leaves the old alarms in place.
                   d.doseAlarms = levels;
                   return true;
               }},
    WriteField{'U',
               [](Dosimeter& d, std::string_view v) { return HexField(v, 6, d.doseRateAlarm); }},
    WriteField{'O', [](Dosimeter& d, std::string_view v) { return HexField(v, 6, d.timerAlarm); }},
    WriteField{'S',
               [](Dosimeter& d, std::string_view v) {
                   uint32_t s = 0;
                   if (!HexField(v, 2, s))
                       return false;
                   // Only the low seven bits are stored; bit 7 of the read value comes from
                   // statusH, which only "H" changes.
                   d.status = static_cast<int>(s & 0x7F);
                   return true;
               }},
    WriteField{'H', [](Dosimeter& d, std::string_view v) { return Bit(v, d.statusH); }},
    WriteField{'h', [](Dosimeter& d, std::string_view v) { return Bit(v, d.statush); }},
    // F1 ends the status and reset commands and clears the 'Reset' flag P
    WriteField{'F',
               [](Dosimeter& d, std::string_view v) {
                   bool set = false;
                   if (!Bit(v, set))
                       return false;
                   // Only "F1" clears bit 0 of flags; "F0" is accepted and changes nothing.
                   if (set)
                       d.flags = static_cast<uint8_t>(d.flags & ~0x01);
                   return true;
               }},
    // measured values can only be cleared
    WriteField{'D', [](Dosimeter& d, std::string_view v) { return Clear(v, d.dose); }},
    WriteField{'P', [](Dosimeter& d, std::string_view v) { return Clear(v, d.maxDoseRate); }},
    WriteField{'Q', [](Dosimeter& d, std::string_view v) { return Clear(v, d.maxDoseRateTime); }},
    WriteField{'G', [](Dosimeter& d, std::string_view v) { return Clear(v, d.serviceCounter); }},
    WriteField{'C', ApplyCalibration},
};

std::string Write(Dosimeter& d, std::string_view command) {
    // the memo is free text (it may hold "_") and always travels alone
    if (command.starts_with("W_M1")) {
        // With 'M' in ignoredWrites, the memo is acknowledged but not stored. substr(4, 16) keeps
        // at most 16 characters after "W_M1", so longer text is cut.
        if (d.ignoredWrites.find('M') == std::string::npos)
            d.memo = std::string(command.substr(4, 16));
        return "#" + std::string(command);
    }
    // Changes collect in a copy, so a bad group anywhere in the command leaves d exactly as it
    // was.
    Dosimeter changed = d;
    // substr(2) drops "W_"; for example, "W_D0_P0" splits into "D0" and "P0".
    for (std::string_view group : text::Split(command.substr(2), '_')) {
        // An empty group comes from a doubled or trailing underscore.
        if (group.empty())
            return std::string(kReplyDataError);
        const WriteField* field = nullptr;
        for (const WriteField& f : kWriteFields) {
            if (f.tag == group[0])
                field = &f;
        }
        if (!field)
            return std::string(kReplyUnknownCommand);
        // Each group is applied to its own scratch copy, so a tag listed in ignoredWrites is still
        // validated but its effect is dropped, while the reply still echoes the whole command.
        Dosimeter scratch = changed;
        if (!field->apply(scratch, group.substr(1)))
            return std::string(kReplyDataError);
        if (d.ignoredWrites.find(group[0]) == std::string::npos)
            changed = std::move(scratch);
    }
    d = std::move(changed);
    return "#" + std::string(command);
}

}  // namespace

std::string AnswerKel2030(Dosimeter& d, std::string_view command) {
    // Something must follow the prefix, so a bare "R_" or "W_" is an unknown command.
    if (command.starts_with("R_") && command.size() > 2)
        return Read(d, command.substr(2));
    if (command.starts_with("W_") && command.size() > 2)
        return Write(d, command);
    return std::string(kReplyUnknownCommand);
}

}  // namespace sim::protocol
