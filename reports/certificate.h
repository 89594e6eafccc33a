#pragma once

#include <string>
#include <string_view>

#include "core/host.h"
#include "reports/append.h"

namespace reports {

enum class CertificateType { Kel2030, Kel20 };

// The page control that opens a certificate: in an empty file ESC "C" NUL 4 (page length of
// 4 inches on an ESC/P printer), before any later certificate a form feed; each with CR LF.
inline constexpr std::string_view kPageLengthLine{
    "\x1b"
    "C\0\x04\r\n",
    6};
inline constexpr std::string_view kFormFeedLine{"\f\r\n"};

// The seventeen lines of a certificate, each with CR LF, for the serial number shown and the
// coefficient read, dated `today`.
std::string CertificateLines(CertificateType type, std::string_view serial,
                             std::string_view coefficient, const core::DateTime& today);

// The certificate's short date: "2026-12-13".
std::string CertificateDate(const core::DateTime& t);

// Appends one certificate (its page control and lines) to the file `path`, all or nothing.
FileError AppendCertificate(const std::string& path, const std::string& lines);

}  // namespace reports
