/*
 * Checks what the two write frames set against the configuration reply read afterwards. Parse
 * splits each frame into "_"-separated groups and keeps the alarm codes, the settings digits, the
 * chirp and the serial. CompareWritten decodes the reread with ParseConfig and adds one FieldCheck
 * through device::CompareField for each field the frames carried. Settings bits are compared one
 * by one, alarm codes by the level they mean, and chirp and serial as shown on screen. A field the
 * frames did not carry adds no check.
 */
#include "kel20/verify.h"

#include <array>
#include <cmath>
#include <optional>

#include "codec/number_text.h"
#include "kel20/record.h"
#include "kel20/units.h"

namespace kel20 {

namespace {

using device::FieldCheck;

// What the frames carried, each field as a reply carries it.
struct Sent {
    std::optional<std::string> doseRateCode;
    std::optional<std::string> doseCode;
    std::optional<std::string> settings;  // three digits
    std::optional<int> chirp;
    std::optional<std::string> serial;  // six digits
};

// A leading "W" is dropped, then each pass removes a "_" and takes the text up to the next one, so
// "W_P11112222_K123" gives the groups "P11112222" and "K123". A later frame overwrites any field
// an earlier one set.
Sent Parse(const std::vector<std::string>& frames) {
    Sent s;
    for (const std::string& frame : frames) {
        std::string_view rest(frame);
        if (rest.starts_with("W"))
            rest.remove_prefix(1);
        while (!rest.empty()) {
            rest.remove_prefix(1);  // "_"
            const size_t end = rest.find('_');
            const std::string_view group = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
            // Two underscores in a row give an empty group, which is skipped.
            if (group.empty())
                continue;
            const std::string_view value = group.substr(1);
            switch (group[0]) {
                case 'P':
                    // A "_P" group that is not exactly eight characters is ignored, leaving both
                    // codes unset.
                    if (value.size() == 8) {
                        s.doseRateCode = std::string(value.substr(0, 4));
                        s.doseCode = std::string(value.substr(4, 4));
                    }
                    break;
                case 'K':
                    s.settings = std::string(value);
                    break;
                case 'U':
                    // A chirp outside 0..4 stays unset, so no chirp check is added for it.
                    if (value.size() == 1 && value[0] >= '0' && value[0] <= '4')
                        s.chirp = value[0] - '0';
                    break;
                case 'R':
                    s.serial = std::string(value);
                    break;
                default:
                    break;
            }
        }
    }
    return s;
}

// The level an alarm code means, in µSv or µSv/h; none for "no alarm" (exponent 0).
std::optional<int64_t> Level(const std::string& code) {
    if (code.size() != 4 || code[3] == '0')
        return std::nullopt;
    const double m = codec::NumericValue(std::string_view(code).substr(0, 3));
    const double e = codec::NumericValue(std::string_view(code).substr(3, 1));
    // The first three digits are the mantissa and the fourth is the exponent plus one: "0102"
    // gives 10 × 10^1 = 100 and "0013" gives 1 × 10^2 = 100.
    return codec::RoundHalfEven(m * std::pow(10.0, e - 1));
}

struct BitName {
    Setting setting;
    const char* field;
};
// Reserved has no entry, so that bit never produces a check.
constexpr std::array<BitName, 11> kBits{{
    {Setting::DoseAlarm, "Dose alarm Set and Show"},
    {Setting::BatteryTest, "Battery Test"},
    {Setting::DoseClear, "Dose Clear"},
    {Setting::Switch, "Switch/on/off"},
    {Setting::Display, "Display"},
    {Setting::Chirp, "Chirp on/off"},
    {Setting::Button, "Button Functions: Enabled"},
    {Setting::ShowOnly, "Dose rate alarm Show Only"},
    {Setting::Chirper, "Chirper Enabled"},
    {Setting::DoseRateDisplay, "Default Display"},
    {Setting::SvUnits, "Units"},
}};

std::string BitValue(Setting s, bool on) {
    if (s == Setting::DoseRateDisplay)
        return on ? "Dose Rate" : "Dose";
    if (s == Setting::SvUnits)
        return on ? "Sv" : "R";
    return on ? "on" : "off";
}

void Add(std::vector<FieldCheck>& checks, const char* name, bool haveBack, bool same,
         const std::string& sent, const std::string& back) {
    checks.push_back(device::CompareField(name, haveBack, same, sent, back));
}

}  // namespace

std::vector<FieldCheck> CompareWritten(const std::vector<std::string>& frames,
                                       const std::string& reread) {
    const Sent w = Parse(frames);
    // A reread of any other kind, including an empty string, leaves every field empty, so no check
    // has a value back.
    const ConfigFields r =
        KindOf(reread) == ReplyKind::Configuration ? ParseConfig(reread) : ConfigFields{};
    std::vector<FieldCheck> checks;

    const std::optional<Settings> ws = w.settings ? DecodeSettings(*w.settings) : std::nullopt;
    const std::optional<Settings> rs = r.settings ? DecodeSettings(*r.settings) : std::nullopt;
    if (ws) {
        for (const BitName& b : kBits) {
            const bool sent = (*ws)[b.setting];
            // back defaults to false when no settings came back, and rs.has_value() tells
            // CompareField whether anything was read.
            const bool back = rs && (*rs)[b.setting];
            Add(checks, b.field, rs.has_value(), sent == back, BitValue(b.setting, sent),
                BitValue(b.setting, back));
        }
    }

    auto alarm = [&checks](const char* name, const std::optional<std::string>& sent,
                           const std::optional<std::string>& back, const char* unit) {
        if (!sent)
            return;
        auto shown = [unit](const std::optional<int64_t>& level) {
            return level ? std::to_string(*level) + " " + unit : std::string("no alarm");
        };
        const std::optional<int64_t> want = Level(*sent);
        const std::optional<int64_t> got = back ? Level(*back) : std::nullopt;
        // Levels are compared, so two "no alarm" codes match, and so do different codes for the
        // same level.
        Add(checks, name, back.has_value(), want == got, shown(want), shown(got));
    };
    alarm("Dose alarm", w.doseCode, r.doseCode, "µSv");
    alarm("Dose rate alarm", w.doseRateCode, r.doseRateCode, "µSv/h");

    if (w.chirp) {
        // captioned in the units the dosimeter now reports
        const UnitCaptions& captions = CaptionsFor(rs && !(*rs)[Setting::SvUnits]);
        auto chirp = [&captions](int rate) {
            // A rate of 0 or below is per pulse; rates 1..4 index chirpRates from 0.
            return rate <= 0 ? std::string("Chirp / Pulse")
                             : std::string(captions.chirpRates[static_cast<size_t>(rate - 1)]);
        };
        Add(checks, "Chirp rate", r.chirp.has_value(), r.chirp == w.chirp, chirp(*w.chirp),
            r.chirp ? chirp(*r.chirp) : "");
    }
    if (w.serial) {
        // the reply shows the last four of the six digits
        const std::string sent =
            w.serial->size() > 4 ? w.serial->substr(w.serial->size() - 4) : *w.serial;
        // A reply without a serial compares unequal to the sent digits.
        Add(checks, "Serial number", r.serial.has_value(), r.serial == sent, sent,
            r.serial.value_or(""));
    }
    return checks;
}

}  // namespace kel20
