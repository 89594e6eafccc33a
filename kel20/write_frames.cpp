/*
 * Builds the two write commands: settings with alarm codes, and chirp with an optional serial.
 * SettingsDigits packs the twelve Settings bits into three hex digits in the order DecodeSettings
 * reads them back, forcing Reserved on. The frame builders only join tags and values.
 */
#include "kel20/write_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "codec/hex.h"
#include "codec/number_text.h"

namespace kel20 {

namespace {
constexpr double kLargestSerial = 999999;  // six digits
}  // namespace

std::string SettingsDigits(Settings s) {
    // s is taken by value, so forcing Reserved leaves the caller's settings unchanged.
    s.set(Setting::Reserved, true);
    std::string digits;
    for (size_t d = 0; d < 3; ++d) {
        std::string nibble;
        for (size_t i = 0; i < 4; ++i)
            nibble += s.bits[d * 4 + i] ? '1' : '0';
        digits += codec::BitsToHexDigit(nibble);
    }
    return digits;
}

std::string SettingsAlarmFrame(std::string_view doseRateCode, std::string_view doseCode,
                               const Settings& s) {
    return "W_P" + std::string(doseRateCode) + std::string(doseCode) + "_K" + SettingsDigits(s);
}

char ChirpDigit(int selectedOption) {
    if (selectedOption == 0 || (selectedOption >= 2 && selectedOption <= 4))
        return static_cast<char>('0' + selectedOption);
    return '1';
}

std::string SerialDigits(std::string_view serialText) {
    // floor drops the fraction and the cap keeps at most six digits; %06lld pads with zeros, so 42
    // becomes "000042".
    const double v = std::min(std::floor(codec::NumericValue(serialText)), kLargestSerial);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06lld", static_cast<long long>(v));
    return buf;
}

std::string ChirpSerialFrame(int selectedChirp, std::optional<std::string_view> factorySerial) {
    std::string frame = "W_U";
    frame += ChirpDigit(selectedChirp);
    if (factorySerial)
        frame += "_R" + SerialDigits(*factorySerial);
    return frame;
}

}  // namespace kel20
