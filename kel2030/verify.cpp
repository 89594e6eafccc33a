/*
 * Checks a write against the read that followed it. The write commands and the re-read replies are
 * each merged into one ReplyFields, and these are then compared field by field into FieldCheck
 * entries. Comparison::field adds an entry only for a field the write carried, and records whether
 * the re-read has it, whether it matches, and texts for values that differ. Settings bits are
 * compared one at a time through kBits. The units get a check of their own that takes the
 * factory's "_Z" into account.
 */
#include "kel2030/verify.h"

#include <array>
#include <optional>

#include "codec/number_text.h"
#include "kel2030/record.h"
#include "kel2030/timer_alarm.h"

namespace kel2030 {

namespace {

using device::Check;
using device::FieldCheck;

// Every field the replies (or commands) carry; a later one fills what an earlier one lacks.
ReplyFields Merged(const std::vector<std::string>& lines, bool commands) {
    // Only the fields CompareWritten checks are filled, and the first line that carries a field
    // wins.
    ReplyFields all;
    for (const std::string& line : lines) {
        ReplyFields f;
        if (commands && line.starts_with("W_M1")) {
            // free text that may hold "_": nothing else is read from it
            f.memo = std::string(codec::TrimBlanks(std::string_view(line).substr(4)));
        } else {
            f = ParseReply(line);
        }
        auto fill = [](auto& into, const auto& from) {
            if (!into && from)
                into = from;
        };
        fill(all.serial, f.serial);
        fill(all.settingsK, f.settingsK);
        fill(all.settingsk, f.settingsk);
        fill(all.doseAlarms, f.doseAlarms);
        fill(all.doseRateAlarm, f.doseRateAlarm);
        fill(all.timerSeconds, f.timerSeconds);
        fill(all.status, f.status);
        fill(all.id, f.id);
        fill(all.work, f.work);
        fill(all.memo, f.memo);
        fill(all.chirpRate, f.chirpRate);
    }
    return all;
}

// The factory's unit field "_Z" of the settings command: 'R', 'S' or none.
std::optional<char> UnitsSent(const std::vector<std::string>& sent) {
    // The first non-memo command with a character after "_Z" decides; memo commands are skipped so
    // that a "_Z" in free text is not taken.
    for (const std::string& c : sent) {
        if (c.starts_with("W_M1"))
            continue;
        if (const auto p = codec::FindTag(c, "_Z")) {
            const std::string_view z = codec::Cut(c, *p + 2, 1);
            if (!z.empty())
                return z[0];
        }
    }
    return std::nullopt;
}

// The settings bits with a check box or an option of their own, by byte and bit.
struct BitName {
    bool upperK;  // "_K" (else "_k")
    int bit;
    const char* field;
};
// Bits 3, 1 and 0 of K and bit 0 of k have no entry: the units (K bit 3) and the mode (k bit 0)
// are checked separately below.
constexpr std::array<BitName, 12> kBits{{
    {true, 7, "Chirper Enabled"},
    {true, 6, "Button Functions: Enabled"},
    {true, 5, "Default Display: ID"},
    {true, 4, "Alarm Ack."},
    {true, 2, "Default Display"},
    {false, 7, "Dose alarm Set and Show"},
    {false, 6, "Battery Test"},
    {false, 5, "Dose Clear"},
    {false, 4, "Switch/on/off"},
    {false, 3, "Display"},
    {false, 2, "Chirp on/off"},
    {false, 1, "Dose rate alarm Show Only"},
}};

std::string OnOff(bool on) {
    return on ? "on" : "off";
}

std::string BitValue(const BitName& b, bool on) {
    // Bit 2 of K chooses between two displays rather than switching something on or off.
    if (b.upperK && b.bit == 2)
        return on ? "Dose Rate" : "Dose";
    return OnOff(on);
}

constexpr std::array<const char*, 4> kStates{"OFF", "IN1", "IN2", "IN3"};

std::string StateName(int s) {
    // A state outside 0..3 shows as its number.
    return s >= 0 && s < static_cast<int>(kStates.size()) ? kStates[static_cast<size_t>(s)]
                                                          : std::to_string(s);
}

std::string ChirpName(int rate, bool rUnits) {
    const std::string_view caption = ChirpCaption(rate, rUnits);
    return caption.empty() ? std::to_string(rate) : std::string(caption);
}

class Comparison {
  public:
    template <class T, class Show>
    void field(const char* name, const std::optional<T>& sent, const std::optional<T>& back,
               Show show) {
        // A field the write did not carry gives no check at all.
        if (!sent)
            return;
        // The written value's text is built only on a mismatch, and the read-back text only when
        // the value exists and differs.
        const bool same = back && *sent == *back;
        checks.push_back(device::CompareField(name, back.has_value(), same,
                                              same ? std::string() : show(*sent),
                                              back && !same ? show(*back) : std::string()));
    }
    std::vector<FieldCheck> checks;
};

}  // namespace

std::vector<FieldCheck> CompareWritten(const std::vector<std::string>& sent,
                                       const std::vector<std::string>& reread) {
    const ReplyFields w = Merged(sent, true);
    const ReplyFields r = Merged(reread, false);
    // levels are shown in the unit the dosimeter now reports
    const bool rUnits = r.settingsK ? r.settingsK->bit(3) : (w.settingsK && w.settingsK->bit(3));
    // The re-read K bit 3 wins; without a re-read K, the written bit decides, and no K at all
    // means Sv.
    const std::string doseUnit(DoseUnit(rUnits));
    const std::string rateUnit(DoseRateUnit(rUnits));
    // Empty texts print as "(empty)" and empty levels as "none"; other levels get their unit
    // appended.
    auto text = [](const std::string& s) { return s.empty() ? std::string("(empty)") : s; };
    auto level = [](const std::string& unit) {
        return [unit](const std::string& s) {
            return s.empty() ? std::string("none") : s + " " + unit;
        };
    };

    Comparison c;
    c.field("Serial number", w.serial, r.serial, text);
    c.field("ID", w.id, r.id, text);
    c.field("Work", w.work, r.work, text);
    c.field("Memo", w.memo, r.memo, text);

    // command 5: chirp rate, the settings bits one by one, mode and units
    c.field("Chirp rate", w.chirpRate, r.chirpRate,
            [rUnits](int v) { return ChirpName(v, rUnits); });
    for (const BitName& b : kBits) {
        const std::optional<Bits8>& ws = b.upperK ? w.settingsK : w.settingsk;
        const std::optional<Bits8>& rs = b.upperK ? r.settingsK : r.settingsk;
        auto bit = [&b](const std::optional<Bits8>& s) {
            return s ? std::optional<bool>(s->bit(b.bit)) : std::nullopt;
        };
        c.field(b.field, bit(ws), bit(rs), [&b](bool on) { return BitValue(b, on); });
    }
    auto mode = [](const std::optional<Bits8>& s) {
        return s ? std::optional<bool>(s->bit(0)) : std::nullopt;
    };
    // Bit 0 of k set means System mode, and clear means Stand Alone.
    c.field("Mode", mode(w.settingsk), mode(r.settingsk),
            [](bool system) { return std::string(system ? "System" : "Stand Alone"); });
    if (w.settingsK) {
        const std::optional<char> z = UnitsSent(sent);
        // With "_Z", 'R' wants R units and any other character wants Sv. Without it, the written
        // bit 3 decides, which the dosimeter may keep unchanged.
        const bool wantR = z ? *z == 'R' : w.settingsK->bit(3);
        if (!r.settingsK) {
            c.checks.push_back({"Units", Check::Unverified, ""});
        } else if (r.settingsK->bit(3) == wantR) {
            c.checks.push_back({"Units", Check::Taken, ""});
        } else {
            const std::string kept = r.settingsK->bit(3) ? "R" : "Sv";
            c.checks.push_back(
                {"Units", Check::NotTaken,
                 z ? std::string(wantR ? "R" : "Sv") + " written, " + kept + " read back"
                   : "still " + kept + " — the units are written only in factory mode"});
        }
    }

    // command 6: each alarm level; a level the write did not set and the dosimeter does not
    // report is no field
    if (w.doseAlarms) {
        // The level texts come from alarmLevels, where "" means the level is absent.
        for (size_t i = 0; i < 2; ++i) {
            const std::string name = "Dose alarm " + std::to_string(i + 1);
            const std::string& want = w.doseAlarms->texts[i];
            const std::optional<std::string> back =
                r.doseAlarms ? std::optional<std::string>(r.doseAlarms->texts[i]) : std::nullopt;
            if (want.empty() && (!back || back->empty()))
                continue;
            // The written text counts as present even when empty, so a level cleared by the write
            // but still reported shows as a mismatch, with "none" written.
            c.field(name.c_str(), std::optional<std::string>(want), back, level(doseUnit));
        }
    }
    c.field("Dose rate alarm", w.doseRateAlarm, r.doseRateAlarm, level(rateUnit));
    // Both sides decode ticks to seconds, so the timer compares in whole seconds.
    c.field("Timer alarm", w.timerSeconds, r.timerSeconds, [](int64_t s) { return HmsText(s); });
    c.field("Status", w.status, r.status, StateName);
    return c.checks;
}

}  // namespace kel2030
