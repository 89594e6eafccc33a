/*
 * Decodes the tagged fields of a KEL-20/30 reply into ReplyFields and supplies the dose and chirp
 * captions shown with them. ParseReply looks up each tag on its own, so fields may come in any
 * order and any subset. Small helpers decode the values: hexValue for counts, bits for the
 * settings and flag bytes, alarmLevels for the variable-length "_L" list, and the timer helpers
 * for tick times. No state is kept between calls, and a tag that is absent leaves its optional
 * empty.
 */
#include "kel2030/record.h"

#include "codec/hex.h"
#include "codec/number_text.h"
#include "kel2030/field_text.h"
#include "kel2030/timer_alarm.h"

namespace kel2030 {

namespace {

// Hex fields of at most eight characters: even garbage stays far below the 64-bit limit.
int64_t hexValue(std::string_view s) {
    return codec::HexToCurrency(s.substr(0, 8));
}

// Two upper-case hex digits as eight bits; anything else is no value.
std::optional<Bits8> bits(std::string_view digits) {
    // Exactly two digits are required; a shorter or longer field is rejected rather than padded.
    if (digits.size() != 2)
        return std::nullopt;
    const std::string high = codec::HexDigitToBits(digits.substr(0, 1));
    const std::string low = codec::HexDigitToBits(digits.substr(1, 1));
    // An empty string from HexDigitToBits marks a character it did not accept, and this makes the
    // whole byte no value.
    if (high.empty() || low.empty())
        return std::nullopt;
    uint8_t v = 0;
    // The first digit's characters are shifted in first, so they end up highest; with four
    // characters per digit, "A5" becomes 0xA5.
    for (char c : high + low)
        v = static_cast<uint8_t>((v << 1) | (c == '1' ? 1 : 0));
    return Bits8{v};
}

AlarmLevels alarmLevels(std::string_view reply, size_t p) {
    AlarmLevels a;
    // The count is the single character right after the two-character tag; anything but a decimal
    // digit counts as 0 levels.
    const std::string_view countText = Cut(reply, p + 2, 1);
    a.count =
        (!countText.empty() && countText[0] >= '0' && countText[0] <= '9') ? countText[0] - '0' : 0;
    // the reader lists the highest alarm first
    for (int i = 0; i < a.count && i < 2; ++i) {
        // Each level is six hex digits after tag and count. Box i takes entry count-1-i, so with
        // count 2 the first box reads the entry at p+9 and the second the one at p+3. With a count
        // above 2, only the last two entries are read.
        const size_t at = p + 3 + 6 * static_cast<size_t>(a.count - 1 - i);
        a.texts[static_cast<size_t>(i)] = TenthsPlain(hexValue(Cut(reply, at, 6)));
    }
    return a;
}

}  // namespace

// Each tag is searched independently by codec::TaggedField with a fixed field length, so a missing
// tag leaves only its own member empty.
ReplyFields ParseReply(std::string_view reply) {
    ReplyFields f;
    auto field = [&](std::string_view tag, size_t len) {
        return codec::TaggedField(reply, tag, len);
    };

    if (auto s = field("_R", 6))
        f.serial = PlainDecimal(hexValue(*s));
    if (auto s = field("_K", 2))
        f.settingsK = bits(*s);
    if (auto s = field("_k", 2))
        f.settingsk = bits(*s);
    if (auto s = field("_P", 6))
        f.maxDoseRate = TenthsFixed(hexValue(*s));
    if (const auto q = FindTag(reply, "_Q")) {
        int64_t seconds = 0;
        const auto t = FindTag(reply, "_T");
        std::string_view ticks;
        // Normally the time runs from after "_Q" up to the next "_T", whatever its length. A "_T"
        // at or before that point gives empty ticks, and so 00:00:00.
        if (t && *t > *q + 2) {
            ticks = reply.substr(*q + 2, *t - *q - 2);
        } else if (!t) {
            // the read-back after a reset carries no "_T": the field is six digits, as sent
            ticks = Cut(reply, *q + 2, 6);
            // The six-character cut stops at the next tag if one follows within it.
            ticks = ticks.substr(0, ticks.find('_'));
        }
        // more than 32 bits of ticks is not a time of day; it reads as no time
        if (!ticks.empty() && ticks.size() <= 8)
            seconds = SecondsFromTicks(hexValue(ticks));
        // maxDoseRateAt is set whenever "_Q" is present, even when no time could be read.
        f.maxDoseRateAt = HmsText(seconds);
    }
    if (const auto p = FindTag(reply, "_L"))
        f.doseAlarms = alarmLevels(reply, *p);
    if (auto s = field("_U", 6))
        f.doseRateAlarm = TenthsPlain(hexValue(*s));
    if (auto s = field("_O", 6))
        f.timerSeconds = SecondsFromTicks(hexValue(*s));
    if (auto s = field("_D", 6))
        f.doseTenths = hexValue(*s);
    if (auto s = field("_C", 11)) {
        // a text character, then ten hex digits (up to 40 bits: kept whole, not cut to 32)
        const std::string_view head = s->substr(0, 1);
        const std::string number =
            PlainDecimal(codec::HexToCurrency(s->size() > 1 ? s->substr(1) : std::string_view{}));
        f.coefficient = Coefficient{std::string(head) + number, number};
    }
    if (auto s = field("_A", 10))
        f.version = std::string(*s);
    if (auto s = field("_F", 2))
        f.flags = bits(*s);
    if (auto s = field("_j", 6)) {
        // The result shows the first three and the last three characters, separated by two blanks:
        // "ABCDEF" gives "ABC  DEF". A field of three or fewer characters shows itself twice.
        const std::string_view left = s->substr(0, 3);
        const std::string_view right = s->size() > 3 ? s->substr(s->size() - 3) : *s;
        f.testResult = std::string(left) + "  " + std::string(right);
    }
    if (auto s = field("_S", 2))
        f.status = static_cast<int>(hexValue(*s) & 0x7F);
    // Blanks around the ID and the work values are trimmed before hex decoding.
    if (auto s = field("_I", 8))
        f.id = PlainDecimal(hexValue(codec::TrimBlanks(*s)));
    if (auto s = field("_W", 6))
        f.work = PlainDecimal(hexValue(codec::TrimBlanks(*s)));
    if (auto s = field("_V", 2))
        f.battery = PlainDecimal(hexValue(*s));
    if (auto s = field("_G", 8))
        f.serviceCounter = TenthsFixed(hexValue(*s));
    // The memo is everything from after "_M1" to the end of the reply, so any text after the tag,
    // "_" included, belongs to it.
    if (const auto p = FindTag(reply, "_M1"))
        f.memo = std::string(codec::TrimBlanks(Cut(reply, *p + 3, std::string_view::npos)));
    if (auto s = field("_u", 1)) {
        // A digit 0..3 is taken as it is; any other character, '4' and above included, reads as
        // rate 4.
        f.chirpRate = (!s->empty() && (*s)[0] >= '0' && (*s)[0] <= '3') ? (*s)[0] - '0' : 4;
    }
    return f;
}

std::string DoseText(int64_t tenths, bool rUnits) {
    // Integer division drops the tenths: 125 tenths give "12" in Sv units and "12,5" in R units.
    // In R units, a zero tenths digit shows only the whole part.
    const int64_t whole = tenths / 10;
    if (rUnits && tenths % 10 > 0)
        return PlainDecimal(whole) + "," + PlainDecimal(tenths % 10);
    return PlainDecimal(whole);
}

std::string_view DoseUnit(bool rUnits) {
    return rUnits ? "mR" : "µSv";
}
std::string_view DoseRateUnit(bool rUnits) {
    return rUnits ? "mR/h" : "µSv/h";
}

std::string_view ChirpCaption(int rate, bool rUnits) {
    static constexpr std::array<std::string_view, 5> kSv{
        "Chirp / Pulse", "Chirp / 0.1 µSv", "Chirp / 1 µSv", "Chirp / 10 µSv", "Chirp / 100 µSv"};
    static constexpr std::array<std::string_view, 5> kR{
        "Chirp / Pulse", "Chirp / 0.01 mR", "Chirp / 0.1 mR", "Chirp / 1 mR", "Chirp / 10 mR"};
    // A rate outside 0..4 returns an empty view, which ChirpName turns into the bare number.
    if (rate < 0 || rate >= static_cast<int>(kSv.size()))
        return {};
    return (rUnits ? kR : kSv)[static_cast<size_t>(rate)];
}

}  // namespace kel2030
