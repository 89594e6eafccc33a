#pragma once

#include <string>
#include <string_view>

namespace reports {

enum class SpoolStatus {
    Printed,
    NotFound,  // no such printer, or its print server cannot be reached
    Failed,    // a later step of the document failed
};

struct SpoolResult {
    SpoolStatus status = SpoolStatus::Printed;
    std::string detail;  // the spooler's own words, for a trace or a test
};

// The system's print spooler: one raw document of one page, whose bytes reach the printer
// unchanged. Each platform has its adapter (reports/cups/ for CUPS); the adapter releases
// every handle it took, whichever step fails.
class Spooler {
  public:
    virtual ~Spooler() = default;
    virtual SpoolResult printRaw(const std::string& printer, const std::string& documentName,
                                 std::string_view bytes) = 0;
};

}  // namespace reports
