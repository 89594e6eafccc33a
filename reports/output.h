#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"
#include "core/shared_state.h"
#include "reports/append.h"
#include "reports/certificate.h"
#include "reports/spooler.h"

namespace reports {

// The three forms of the printer setting.
inline constexpr std::string_view kFilePrefix = "File:";  // appended to a text file
inline constexpr std::string_view kPdfPrefix = "PDF:";    // pages of a PDF file

// One page of a PDF destination: its lines, without line ends.
using Page = std::vector<std::string>;

// Writes pages of monospace text as a PDF file, replacing the file as a whole (the old one stays
// when the writing fails). Returns "" or the reason. The Qt adapter is in reports/pdf/.
class PdfRenderer {
  public:
    virtual ~PdfRenderer() = default;
    virtual std::string render(const std::string& path, const std::vector<Page>& pages) = 0;
};

// The most text a PDF destination is drawn from (some thousand printouts).
inline constexpr size_t kMaxPdfTextBytes = size_t{16} << 20;

// Lines a PDF page holds before the text runs on to the next one, as on a printer's page.
inline constexpr size_t kPdfLinesPerPage = 64;

// The stream of a PDF destination cut into pages as a printer would: a form feed starts a new
// page (the line end that follows it closes no line of the new page), a full page runs on.
// Input and output are UTF-8.
std::vector<Page> PdfPages(std::string_view text);

// The bytes the printer and the text files get: UTF-8 text in the ISO 8859-1 code page, one byte
// per character; a character outside it becomes "?".
std::string ToSingleByte(std::string_view utf8);
std::string FromSingleByte(std::string_view bytes);

// The run-time error number shown for a failed file operation, and its text.
struct RunTimeError {
    int number;
    std::string_view text;
};
RunTimeError RunTimeErrorOf(int code);

// The message box that reports a failed file operation.
core::Message FileErrorMessage(const std::string& path, const FileError& e);

// Beeps and shows the failed file operation's message box. Returns false, for the caller's
// result.
bool ReportFileError(core::Host& host, const std::string& path, const FileError& e);

// The output step of the printouts, the form feed and the certificate. The text is the
// program's (UTF-8).
class Output {
  public:
    Output(core::Host& host, const core::SharedState& state) : host_(host), state_(state) {}

    void setSpooler(Spooler* s) { spooler_ = s; }
    void setPdfRenderer(PdfRenderer* r) { pdf_ = r; }

    // Told in words what each PrintOutput and WriteCertificate did, for the event log: "Report
    // printed on office", "Form feed appended to report.txt", "Report failed: PDF:out.pdf",
    // "Certificate for 12345 appended to certificates.txt", "Certificate failed: CERT.TXT".
    std::function<void(const std::string&)> onOutput;

    // "File:path": `text` and CR LF appended to the file; "PDF:path": the same appended to the
    // text beside the PDF ("path.txt"), and the PDF drawn again from it; otherwise RawPrint. A
    // failure is reported with its message box. True when the output went.
    bool PrintOutput(const std::string& text);
    // One raw spooler document of `text` on the printer the setting names.
    bool RawPrint(const std::string& text);

    // The certificate button of a configuration window: with a coefficient read and a serial
    // shown, asks "Write Calibration Certificate ?" (No the default) and on Yes runs `lock`, then
    // appends the certificate to the certificate file. True when it was written; a failed append
    // is reported and gives false, and the window stays locked until the dosimeter is taken out.
    // No, or nothing to certify, leaves no word for the log.
    bool WriteCertificate(CertificateType type, std::string_view serial,
                          const std::function<void()>& lock);

    // What a PDF destination keeps beside the PDF: the text its pages are drawn from.
    static std::string PdfTextPath(const std::string& pdfPath) { return pdfPath + ".txt"; }

  private:
    bool appendFile(const std::string& path, const std::string& text);
    bool printPdf(const std::string& path, const std::string& text);

    core::Host& host_;
    const core::SharedState& state_;
    Spooler* spooler_ = nullptr;
    PdfRenderer* pdf_ = nullptr;
};

// The printer error of an unknown or unreachable printer.
core::Message PrinterNotFoundMessage(const std::string& printer);

}  // namespace reports
