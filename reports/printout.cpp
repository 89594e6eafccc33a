/*
 * Builds the configuration printouts as text. Small helpers each format one labelled field or a
 * fixed line. Kel2030Printout and Kel20Printout build the composite fields first, then add lines
 * with Line or Indented, each ending in CR LF. Units follow unitR: when it is set, doses print in
 * mR, otherwise in uSv with an ASCII 'u'. Columns are held by literal blanks and by unit texts of
 * equal width, so changing a helper's length shifts the layout after it.
 */
#include "reports/printout.h"

#include <cstdio>

namespace reports {

namespace {

constexpr std::string_view kEol = "\r\n";
constexpr std::string_view kIndent = "        ";

// Fixed texts of the Sv units where the window's captions carry a "µ" the printer lacks.
constexpr std::array<std::string_view, 5> kChirpSv{"", "Chirp / 0.1 uSv", "Chirp / 1 uSv",
                                                   "Chirp / 10 uSv", "Chirp / 100 uSv"};

std::string Blanks(size_t n) {
    return std::string(n, ' ');
}

// Four blanks, then '*', 72 dashes and '*': 78 characters in all.
std::string StarLine() {
    return "    *" + std::string(72, '-') + "*";
}

// Pads the date to column 58. Example: 8 blanks plus "KEL-20/30 Configuration" (23 characters)
// take 31, so 27 blanks follow. The indented title must not exceed 58 characters.
std::string Heading(std::string_view title, std::string_view dateTime) {
    std::string line(kIndent);
    line += title;
    line += Blanks(58 - line.size());
    line += dateTime;
    return line;
}

// Example: "V1.23.4" keeps its last six characters, "1.23.4".
std::string LastChars(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(s.size() - n) : s;
}

// Both units are four characters wide, so what follows keeps its column whichever unit is used.
std::string DoseUnit(bool r) {
    return r ? " mR " : " uSv";
}

// Both are six characters wide, for the same alignment.
std::string DoseRateUnit(bool r) {
    return r ? " mR/h " : " uSv/h";
}

// A selection outside 0..4 prints nothing. Example: selection 2 in Sv units prints "Chirp / 1
// uSv"; in R units, or for selection 0, the button caption is printed.
std::string ChirpRate(const Chirper& c, bool r) {
    if (c.selected < 0 || c.selected > 4)
        return {};
    if (r || c.selected == 0)
        return c.caption;
    return std::string(kChirpSv[static_cast<size_t>(c.selected)]);
}

// An empty dose keeps six blanks so the unit stays in its column.
std::string Dose(const std::string& dose, bool r) {
    return "Dose : " + (dose.empty() ? Blanks(6) : dose) + DoseUnit(r);
}

std::string Version(const std::string& version) {
    return "    Program Version : " + LastChars(version, 6);
}

std::string Coefficient(const std::string& coefficient) {
    return "    Calib. Coeff. : " + coefficient;
}

std::string DetectorTest(const std::string& result) {
    return "    Detector Test : " + result;
}

std::string Display(bool dose) {
    return dose ? "    Default Display : Dose" : "    Default Display : Dose Rate";
}

std::string Button(const ButtonFunctions& b) {
    if (!b.enabled)
        return "Button Disabled";
    // Ten blanks stand in for the ten characters of "Dose Clear".
    return "Button Enabled; " + (b.doseClear ? std::string("Dose Clear") : Blanks(10));
}

std::string Alarms(const ButtonFunctions& b) {
    if (!b.enabled)
        return {};
    // "Set and Show" takes precedence when both alarm boxes are checked.
    if (b.setAndShow)
        return "        Alarms ; Set and Show";
    if (b.showOnly)
        return "        Alarms ; Show Only";
    return {};
}

// The functions printed one per line under the button line, with their captions.
void ExtraButtonLines(std::string& text, const ButtonFunctions& b, bool withAlarmAck) {
    if (!b.enabled)
        return;
    // Each checked function is printed at 24 blanks: the 8-blank indent plus 16. The alarm
    // acknowledge line appears only when the caller asks for it.
    const std::array<std::pair<bool, std::string_view>, 5> lines{{
        {b.batteryTest, "Battery Test"},
        {b.switchOnOff, "Switch/on/off"},
        {b.chirpOnOff, "Chirp on/off"},
        {b.display, "Display"},
        {withAlarmAck && b.alarmAck, "Alarm Ack."},
    }};
    for (const auto& [checked, caption] : lines) {
        if (checked) {
            text += kIndent;
            text += Blanks(16);
            text += caption;
            text += kEol;
        }
    }
}

void Line(std::string& text, std::string_view content) {
    text += content;
    text += kEol;
}

void Indented(std::string& text, std::string_view content) {
    text += kIndent;
    Line(text, content);
}

// A KEL-20 alarm choice: the caption, the Sv texts of the two lowest levels, or the custom level
// with the unit of its list.
struct AlarmTexts {
    std::string_view tenSv, hundredSv;            // Option2, Option3 in Sv units
    std::string_view rLow, rHigh, svLow, svHigh;  // custom units by list index
};

constexpr AlarmTexts kDoseAlarmTexts{"10 uSv", "100 uSv", " mR ", " R  ", " uSv", " mSv"};
constexpr AlarmTexts kDoseRateAlarmTexts{"10 uSv/h", "100 uSv/h", " mR/h ",
                                         " R/h  ",   " uSv/h",    " mSv/h"};

// Option 0 prints nothing. Options 2 and 3 print fixed texts in Sv units and the caption in R
// units. Option 8 is the custom level: unit index 0 picks the low unit and any other index the
// high one; for example "50" with index 1 in Sv units gives "50 mSv". Every other option prints
// its caption.
std::string AlarmChoice(int option, const std::string& caption, const std::string& custom,
                        int unitIndex, bool r, const AlarmTexts& t) {
    switch (option) {
        case 0:
            return {};
        case 2:
            return r ? caption : std::string(t.tenSv);
        case 3:
            return r ? caption : std::string(t.hundredSv);
        case 8: {
            const bool low = unitIndex == 0;
            return custom + std::string(r ? (low ? t.rLow : t.rHigh) : (low ? t.svLow : t.svHigh));
        }
        default:
            return caption;
    }
}

}  // namespace

std::string PrintoutDateTime(const core::DateTime& t) {
    char buf[48];
    // Zero-padded fields. Example: 2026, 3, 7, 9, 5, 1 gives "2026-03-07 09:05:01".
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

std::string Kel2030Printout(const Kel2030Fields& f, std::string_view dateTime) {
    const bool r = f.unitR;
    const std::string mode = f.system ? "MODE : System Dosimeter" : "MODE : Stand Alone Dosimeter";
    const std::string serial = " S/N : " + f.serial;
    const std::string maxRate =
        "Max. Dose Rate : " + (f.doseRate.empty() ? Blanks(4) : f.doseRate) + DoseRateUnit(r);
    const std::string rateTime = "   AT : " + f.doseRateTime;
    const std::string chirp = f.chirper.enabled ? "Chirper Enabled; " + ChirpRate(f.chirper, r)
                                                : std::string("Chirper Disabled");
    const std::string alarm1 = "   Dose Alarm 1 : " + f.alarm1 + DoseUnit(r);
    // The second dose alarm is left out in stand-alone mode or when its text is empty.
    const std::string alarm2 = f.standAlone || f.alarm2.empty()
                                   ? std::string()
                                   : "     Dose Alarm 2 : " + f.alarm2 + DoseUnit(r);
    std::string errors = "Errors : ";
    // Every flag is followed by a blank. Example: {"HV","GM"} gives "Errors : HV GM ", and no
    // flags gives "Errors : None".
    for (const std::string& flag : f.flags)
        errors += flag + " ";
    if (f.flags.empty())
        errors += "None";
    std::string display = Display(f.displayDose);
    if (f.displayId)
        display += " + ID";

    std::string text;
    // The first line is a single blank, not an empty line.
    Line(text, " ");
    Line(text, StarLine());
    Line(text, Heading("KEL-20/30 Configuration", dateTime));
    Indented(text, mode);
    Indented(text, serial + Version(f.version) + Coefficient(f.coefficient));
    Indented(text, Dose(f.dose, r) + Blanks(3) + maxRate + rateTime);
    Indented(text, chirp);
    Indented(text, alarm1 + " " + alarm2);
    Indented(text, "Dose Rate Alarm : " + f.doseRateAlarm + DoseRateUnit(r));
    Indented(text, "    Timer Alarm : " + f.timerAlarm);
    Indented(text, "Service Counter : " + f.serviceCounter + DoseUnit(r));
    Indented(text, errors + DetectorTest(f.testResult) + display);
    Indented(text, "Battery : " + f.battery + " %");
    Indented(text, "ID : " + f.id + "     Work : " + f.work);
    Indented(text, "Memo : " + f.memo);
    Indented(text, Button(f.buttons) + Alarms(f.buttons));
    ExtraButtonLines(text, f.buttons, true);
    return text;
}

std::string Kel20Printout(const Kel20Fields& f, std::string_view dateTime) {
    const bool r = f.unitR;
    const std::string chirp = f.chirper.enabled ? "    Chirper Enabled; " + ChirpRate(f.chirper, r)
                                                : std::string("    Chirper Disabled");
    // the custom dose alarm gets a blank of its own before the number
    const std::string doseAlarm =
        "Dose Alarm : " + (f.doseAlarm == 8 ? std::string(" ") : std::string()) +
        AlarmChoice(f.doseAlarm, f.doseAlarmCaption, f.customDose, f.customDoseUnit, r,
                    kDoseAlarmTexts);
    const std::string rateAlarm =
        "    Dose Rate Alarm : " + AlarmChoice(f.doseRateAlarm, f.doseRateAlarmCaption,
                                               f.customDoseRate, f.customDoseRateUnit, r,
                                               kDoseRateAlarmTexts);
    static constexpr std::array<std::string_view, 5> kMarks{" 1", " 2", " 3", " 4", " Lob"};
    std::string errors = "Errors : ";
    bool any = false;
    // Example: errors[1] and errors[4] set give "Errors :  2 Lob".
    for (size_t i = 0; i < kMarks.size(); ++i) {
        if (f.errors[i]) {
            errors += kMarks[i];
            any = true;
        }
    }
    if (!any)
        errors += "None";

    std::string text;
    Line(text, " ");
    Line(text, StarLine());
    Line(text, Heading("KEL-20 Configuration", dateTime));
    Indented(text, "S/N : " + f.serial + Version(f.version) + Coefficient(f.coefficient));
    Indented(text, Dose(f.dose, r) + chirp);
    Indented(text, doseAlarm + rateAlarm);
    Indented(text, errors + DetectorTest(f.testResult) + Display(f.displayDose));
    Indented(text, Button(f.buttons) + Alarms(f.buttons));
    // false leaves out the alarm acknowledge line.
    ExtraButtonLines(text, f.buttons, false);
    return text;
}

}  // namespace reports
