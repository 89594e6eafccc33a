/*
 * Builds the unframed write commands from the texts and states of the window's controls. Numeric
 * texts go through NumericValue and RoundHalfEven, and most are sent as six hex digits clamped to
 * 0..FFFFFF. Levels are sent in tenths and timer times as ticks.
 */
#include "kel2030/write_frames.h"

#include <algorithm>

#include "codec/hex.h"
#include "kel2030/field_text.h"
#include "kel2030/timer_alarm.h"

namespace kel2030 {

namespace {

// Six hex digits; values above FFFFFF go as FFFFFF.
std::string hex6(int64_t v) {
    // Negative values go as 000000, and 16777216 and above as FFFFFF.
    auto n = static_cast<int32_t>(std::clamp<int64_t>(v, 0, 16777215));
    return codec::Hex6(n);
}

// A level typed in the display unit, sent in tenths.
std::string tenths6(std::string_view text) {
    // A typed "12.5" becomes 125 tenths, sent as hex 7D in six digits.
    return hex6(RoundHalfEven(NumericValue(text) * 10));
}

}  // namespace

std::string SerialCommand(std::string_view serialText) {
    return "W_R" + hex6(RoundHalfEven(NumericValue(serialText)));
}

std::string IdCommand(std::string_view idText) {
    int64_t id = RoundHalfEven(NumericValue(idText));
    // Unlike the other numbers, the ID is not clamped to six digits.
    return "W_I" + codec::HexOfCurrency(id);
}

std::string WorkCommand(std::string_view workText) {
    return "W_W" + hex6(RoundHalfEven(NumericValue(workText)));
}

std::string MemoCommand(std::string_view memoText) {
    // a control character would end or break the frame on the line
    std::string memo;
    for (char c : codec::TrimBlanks(memoText)) {
        // Characters below 32 and DEL are dropped; bytes of 128 and above are kept.
        if (static_cast<unsigned char>(c) >= 32 && c != 127)
            memo += c;
    }
    // The text is trimmed again because dropping characters can leave blanks at the ends; an empty
    // memo goes as one blank, so the command is never a bare "W_M1".
    const std::string_view trimmed = codec::TrimBlanks(memo);
    return "W_M1" + (trimmed.empty() ? std::string(" ") : std::string(trimmed));
}

std::string SettingsCommand(const Settings& s) {
    int32_t k1 = s.bitsK & 0xFC;  // bits 1 and 0 of K are always 0
    int32_t k2 = s.bitsk;
    // A rate outside 0..4 is clamped, so -1 sends 0 and 9 sends 4.
    const int rate = std::clamp(s.chirpRate, 0, 4);
    std::string cmd =
        "W_u" + std::to_string(rate) + "_K" + codec::Hex2(k1) + "_k" + codec::Hex2(k2);
    if (s.factoryMode)
        cmd += s.rUnits ? "_ZR" : "_ZS";
    return cmd;
}

AlarmCommandResult AlarmCommand(std::string_view alarm1Text, std::string_view alarm2Text) {
    const std::string_view boxes[2] = {alarm1Text, alarm2Text};
    AlarmCommandResult r;
    // Blank boxes count as unset. With both boxes set, box 2 is sent first and box 1 second.
    r.count = (IsBlank(alarm1Text) ? 0 : 1) + (IsBlank(alarm2Text) ? 0 : 1);
    r.command = "W_L" + std::to_string(r.count);
    // highest alarm first; with one level set it is always the first box that is sent
    for (int i = 0; i < r.count; ++i)
        r.command += tenths6(boxes[static_cast<size_t>(r.count - 1 - i)]);
    return r;
}

std::string DoseRateCommand(std::string_view doseRateText) {
    return "W_U" + tenths6(doseRateText);
}

std::string TimerCommand(std::string_view timerText) {
    return "W_O" + hex6(TimerTicks(timerText));
}

std::string StatusCommand(int selectedState) {
    // Any selection outside 1..3, -1 included, sends status 00; only selection 0 adds "_H1_h0",
    // and every other selection adds "_H0".
    int32_t status = (selectedState >= 1 && selectedState <= 3) ? selectedState : 0;
    return "W_S" + codec::Hex2(status) + (selectedState == 0 ? "_H1_h0" : "_H0") + "_F1";
}

bool IsBlank(std::string_view text) {
    return codec::TrimBlanks(text).empty();
}

std::string ResetCommand(bool dose, bool serviceCounter) {
    if (!dose && !serviceCounter)
        return {};
    // With both parts confirmed the result is "W_D0_P0_Q0_G0_F1".
    std::string command = "W";
    if (dose)
        command += "_D0_P0_Q0";
    if (serviceCounter)
        command += "_G0";
    return command + "_F1";
}

bool RequestsCounterReset(std::string_view serviceCounterText) {
    std::string word(codec::TrimBlanks(serviceCounterText));
    // Only ASCII letters are upper-cased, so the match ignores case only for them.
    for (char& c : word) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return word == "KLOVA";
}

}  // namespace kel2030
