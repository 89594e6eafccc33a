/*
 * Reads and writes the preset set files. The value at each position becomes one CR LF line, shaped
 * by the kind kPresetLayout gives that position, and reading converts the lines in the same order
 * until one is missing or cannot be converted. The format and parse functions work on text alone,
 * and LoadPreset and SavePreset join them to the core file calls in the given folder. A failed
 * read gives an empty result, while a failed save returns its reason as text.
 */
#include "kel2030/preset_file.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/text_file.h"

namespace kel2030 {

namespace {

// Each pair's end line and the line before it must both be options, since the window checks the
// pair right after reading its end line; a layout change that breaks this fails to compile.
static_assert(kPresetLayout[kPresetModeEndLine - 2].kind == PresetKind::Option &&
              kPresetLayout[kPresetModeEndLine - 1].kind == PresetKind::Option);
static_assert(kPresetLayout[kPresetUnitsEndLine - 2].kind == PresetKind::Option &&
              kPresetLayout[kPresetUnitsEndLine - 1].kind == PresetKind::Option);

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A whole text that is a decimal number (optional sign, digits, optional fraction), rounded to
// an integer with halves to the even neighbour.
std::optional<long> WholeNumber(std::string_view s) {
    // A sign with no digits after it is refused, and so are a second point and any other
    // character; "+.5" reads as 0.5 and rounds to 0.
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    double value = 0;
    double scale = 0;  // 0 before the point, then 0.1, 0.01, ...
    bool digits = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            digits = true;
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                value += (c - '0') * scale;
                scale /= 10;
            }
        } else if (c == '.' && scale == 0) {
            scale = 0.1;
        } else {
            return std::nullopt;
        }
        // Stopping above 1e9 keeps the later cast to long in range even where long has 32 bits.
        if (value > 1e9)
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    const auto n = static_cast<long>(std::nearbyint(value));
    return negative ? -n : n;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

std::string PresetFileName(int number) {
    return "set" + std::to_string(number) + ".txt";
}

std::string FormatPresetLine(PresetKind kind, const PresetValue& value) {
    switch (kind) {
        case PresetKind::CheckBox:
            return value.number != 0 ? " 1 " : " 0 ";
        case PresetKind::Option:
            return value.number != 0 ? "True" : "False";
        case PresetKind::Text:
            break;
    }
    std::string text = value.text;
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

std::optional<PresetValue> ParsePresetLine(PresetKind kind, std::string_view line) {
    PresetValue value;
    // Text is kept exactly, blanks included, so a description reads back as it was written.
    if (kind == PresetKind::Text) {
        value.text = std::string(line);
        return value;
    }
    const std::string_view word = Trim(line);
    if (kind == PresetKind::Option) {
        if (EqualsIgnoringCase(word, "True") || EqualsIgnoringCase(word, "False")) {
            value.number = EqualsIgnoringCase(word, "True") ? 1 : 0;
            return value;
        }
        const std::optional<long> n = WholeNumber(word);
        if (!n)
            return std::nullopt;
        // Any non-zero number selects the option, so "-1" and "2" both read as 1.
        value.number = *n != 0 ? 1 : 0;
        return value;
    }
    const std::optional<long> n = WholeNumber(word);
    // A check box number is rounded first, so "0.5" reads as 0, and "1.5" rounds to 2 and is
    // refused.
    if (!n || (*n != 0 && *n != 1))
        return std::nullopt;
    value.number = static_cast<int>(*n);
    return value;
}

std::string FormatPreset(const PresetValues& values) {
    std::string file;
    for (size_t i = 0; i < kPresetLineCount; ++i) {
        file += FormatPresetLine(kPresetLayout[i].kind, values[i]);
        file += "\r\n";
    }
    return file;
}

PresetRead ParsePreset(std::string_view fileBytes) {
    PresetRead read;
    const std::vector<std::string> lines = core::SplitLines(fileBytes);
    for (size_t i = 0; i < kPresetLineCount && i < lines.size(); ++i) {
        std::optional<PresetValue> value = ParsePresetLine(kPresetLayout[i].kind, lines[i]);
        // Stopping at the first bad line keeps each value at the index of its layout line; lines
        // past the 27th are never looked at.
        if (!value)
            break;
        read.values.push_back(std::move(*value));
    }
    return read;
}

PresetRead LoadPreset(int number, const std::string& dir) {
    const core::FileRead file = core::ReadWholeFile(core::PathIn(dir, PresetFileName(number)));
    // Any status other than Read gives no values, so complete() is false.
    if (file.status != core::ReadStatus::Read)
        return {};
    return ParsePreset(file.bytes);
}

std::string SavePreset(int number, const PresetValues& values, const std::string& dir) {
    // 0644 gives the owner read and write and everyone else read only.
    return core::WriteFileAtomic(core::PathIn(dir, PresetFileName(number)), FormatPreset(values),
                                 0644);
}

}  // namespace kel2030
