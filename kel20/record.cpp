/*
 * Decodes the dosimeter's text replies into field structs and turns dose values into display text.
 * A reply is classified by its first four characters. ParseIdentity and ParseConfig pull tagged
 * fields with codec::TaggedField and share the private status and coefficient helpers, so both
 * reply kinds decode "_F" and "_C" the same way. Hex digits become four-character bit strings
 * through digitBits, which bitOf, StatusShown, LowBattery and DecodeSettings then read by
 * position. Dose fields from a configuration reply and from a dose reply both go through
 * DoseMicroSv.
 */
#include "kel20/record.h"

#include "codec/hex.h"
#include "codec/number_text.h"

namespace kel20 {

namespace {

using codec::Cut;
using codec::TaggedField;

// Only a one-character cut is converted; an empty cut from a short reply gives "", which bitOf
// reads as every bit clear and DecodeSettings as a failure.
std::string digitBits(std::string_view digit) {
    return digit.size() == 1 ? codec::HexDigitToBits(digit) : std::string();
}

// Bit `bit` (0 = least significant) of a four-character bit string; false when it is empty.
bool bitOf(const std::string& bits, int bit) {
    // The string runs from the most significant bit, so bit 0 is the last character: in "1000"
    // only bit 3 is true.
    return bits.size() == 4 && bits[static_cast<size_t>(3 - bit)] == '1';
}

// Without "_F" both strings stay empty, so StatusShown and LowBattery report every bit clear.
StatusDigits status(std::string_view reply) {
    const auto f = TaggedField(reply, "_F", 2);
    if (!f)
        return {};
    return {digitBits(Cut(*f, 0, 1)), digitBits(Cut(*f, 1, 1))};
}

std::optional<Coefficient> coefficient(std::string_view reply) {
    const auto c = TaggedField(reply, "_C", 11);
    if (!c)
        return std::nullopt;
    // the unit letter, then ten hex digits (up to 40 bits: kept whole)
    const std::string number = codec::PlainDecimal(codec::HexToCurrency(Cut(*c, 1, 10)));
    // fieldValue and number come from one conversion, so the unit-letter form and the bare number
    // always hold the same digits.
    return Coefficient{std::string(Cut(*c, 0, 1)) + number, number};
}

}  // namespace

std::string_view ConfigReadCommand(std::string_view versionLabel) {
    // Only emptiness is tested; any non-empty label, whatever its digits, selects kConfigRead.
    return versionLabel.empty() ? kConfigReadNoChirp : kConfigRead;
}

ReplyKind KindOf(std::string_view reply) {
    // substr clamps, so a reply shorter than four characters matches no head and is Other.
    const std::string_view head = reply.substr(0, 4);
    if (head == "#R_A")
        return ReplyKind::Identity;
    if (head == "#R_R")
        return ReplyKind::Configuration;
    if (head == "#R_D")
        return ReplyKind::Dose;
    return ReplyKind::Other;
}

std::array<bool, kStatusLabels.size()> StatusShown(const StatusDigits& s) {
    std::array<bool, kStatusLabels.size()> shown{};
    for (size_t i = 0; i < kStatusLabels.size(); ++i) {
        const StatusLabel& l = kStatusLabels[i];
        // Digit 0 selects F1 and any other value F2; lblEr4 {0, 0} reads the last character of f1.
        shown[i] = bitOf(l.digit == 0 ? s.f1 : s.f2, l.bit);
    }
    return shown;
}

bool LowBattery(const StatusDigits& s) {
    return bitOf(s.f1, 3);
}

IdentityFields ParseIdentity(std::string_view reply) {
    IdentityFields f;
    if (const auto a = TaggedField(reply, "_A", 10))
        f.version = std::string(*a);
    f.status = status(reply);
    f.coefficient = coefficient(reply);
    if (const auto j = TaggedField(reply, "_j", 6)) {
        // The first three and the last three characters are joined by two spaces, so a
        // four-character field "1010" shows as "101  010", repeating a character.
        const std::string_view right = j->size() > 3 ? j->substr(j->size() - 3) : *j;
        f.testResult = std::string(Cut(*j, 0, 3)) + "  " + std::string(right);
    }
    return f;
}

std::string VersionLabel(std::string_view version) {
    return std::string(version.size() > 6 ? version.substr(version.size() - 6) : version);
}

bool LacksShowOnly(std::string_view version) {
    // Only the last two characters are read as a number, so a version ending "92" lacks Show Only
    // while one ending "90" or "95" keeps it.
    const std::string_view year = version.size() > 2 ? version.substr(version.size() - 2) : version;
    const double y = codec::NumericValue(year);
    return y > 90 && y < 95;
}

std::optional<Settings> DecodeSettings(std::string_view digits) {
    std::string bits;
    // All three digits must decode; the first failure returns none, so a partly readable field
    // never yields half-set bits.
    for (size_t i = 0; i < 3; ++i) {
        const std::string b = digitBits(Cut(digits, i, 1));
        if (b.empty())
            return std::nullopt;
        bits += b;
    }
    Settings s;
    // The bit string is K1 first, most significant bit first, so bits[0] is K1 bit 3 (DoseAlarm)
    // and bits[11] is K3 bit 0 (SvUnits).
    for (size_t i = 0; i < bits.size(); ++i)
        s.bits[i] = bits[i] == '1';
    return s;
}

bool SvUnitsDigit(std::string_view digits) {
    const std::string_view k3 = Cut(digits, 2, 1);
    // An odd hex digit has bit 0 set, the same bit DecodeSettings maps to SvUnits; lower-case
    // letters are not in the list and count as R.
    return !k3.empty() && std::string_view("13579BDF").find(k3[0]) != std::string_view::npos;
}

ConfigFields ParseConfig(std::string_view reply) {
    ConfigFields f;
    f.status = status(reply);
    if (const auto r = TaggedField(reply, "_R", 6))
        f.serial = std::string(r->size() > 4 ? r->substr(r->size() - 4) : *r);
    if (const auto k = TaggedField(reply, "_K", 3))
        f.settings = std::string(*k);
    if (const auto p = TaggedField(reply, "_P", 8)) {
        f.doseRateCode = std::string(Cut(*p, 0, 4));
        f.doseCode = std::string(Cut(*p, 4, 4));
    }
    if (const auto u = TaggedField(reply, "_U", 1)) {
        // a character other than 0..4 leaves the first option
        f.chirp = (!u->empty() && (*u)[0] >= '0' && (*u)[0] <= '4') ? (*u)[0] - '0' : 0;
    }
    if (const auto d = TaggedField(reply, "_D", 7))
        f.dose = DoseMicroSv(*d);
    f.coefficient = coefficient(reply);
    return f;
}

std::optional<int64_t> ParseDose(std::string_view reply) {
    const auto d = TaggedField(reply, "_D", 7);
    if (!d)
        return std::nullopt;
    return DoseMicroSv(*d);
}

int64_t DoseMicroSv(std::string_view field) {
    std::string d(field);
    const size_t a = field.find('A');
    // For "12A9345" the "A" is at 2 and the first "9" at 3, so keep is 3 and the text becomes "12"
    // + "0" + "345" = "120345"; with no "9" the whole field follows the "0".
    if (a != std::string_view::npos) {
        // the characters before the "A", a "0", then everything after the first "9"
        const size_t nine = field.find('9');
        const size_t keep =
            nine == std::string_view::npos ? field.size() : field.size() - (nine + 1);
        d = std::string(field.substr(0, a)) + "0" + std::string(field.substr(field.size() - keep));
    }
    return codec::RoundHalfEven(codec::NumericValue(d));
}

std::string DoseText(int64_t microSv, bool rUnits) {
    if (rUnits)
        return codec::PlainNumber(static_cast<double>(microSv) / 10);
    return codec::PlainDecimal(microSv);
}

}  // namespace kel20
