/*
 * Builds the text of a calibration certificate and appends it to a file. CertificateLines fills a
 * fixed 17-line template with the type, a serial number prefixed by the two-digit year, the
 * coefficient and the given date, ending each line with CR LF. AppendCertificate converts that
 * text with ToSingleByte and appends it all-or-nothing, prefixed by kPageLengthLine when the file
 * is empty and by kFormFeedLine otherwise.
 */
#include "reports/certificate.h"

#include <array>
#include <cstdio>

#include "reports/output.h"

namespace reports {

// The fields are zero-padded to four, two and two digits. The 32-byte buffer leaves room for
// out-of-range fields, since snprintf truncates rather than overflows.
std::string CertificateDate(const core::DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buf;
}

std::string CertificateLines(CertificateType type, std::string_view serial,
                             std::string_view coefficient, const core::DateTime& today) {
    char year[8];
    // The double modulo keeps the result within 0–99 even for a negative year: -7 % 100 is -7,
    // plus 100 is 93, and 93 % 100 is 93.
    std::snprintf(year, sizeof year, "%02d", ((today.year % 100) + 100) % 100);
    const std::string typeLine = type == CertificateType::Kel2030 ? "    TYPE  KEL-20/30      S/R"
                                                                  : "    TYPE  KEL-20     S/R";
    const std::array<std::string, 17> lines{
        typeLine,
        " ",
        "    SERIAL NUMBER : " + std::string(year) + std::string(serial),
        " ",
        "    DOSE MEASUREMENT RANGE      : 1 uSv - 9.99 Sv  (0.1 mrem - 999 rem)",
        " ",
        "    DOSE RATE MEASUREMENT RANGE : 5 uSv/h - 3 Sv/h (0.5 mrem/h - 300 rem/h)",
        " ",
        " ",
        " ",
        " ",
        "    CALIBRATION COEFFICIENT                       : " + std::string(coefficient),
        " ",
        "    TESTED BY     :   2                      DATE : " + CertificateDate(today),
        " ",
        "    CONTROLLED BY :               DELIVERY UNITS  :    mSv / rem",
        " ",
    };
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

FileError AppendCertificate(const std::string& path, const std::string& lines) {
    const std::string bytes = ToSingleByte(lines);
    // The callback runs only after the file is locked, so wasEmpty reflects the file at the moment
    // of the append.
    return AppendAllOrNothing(path, [&bytes](bool wasEmpty) {
        return std::string(wasEmpty ? kPageLengthLine : kFormFeedLine) + bytes;
    });
}

}  // namespace reports
