/*
 * Carries program text to the destination named by the printer setting. Output::PrintOutput
 * chooses between a text file ("File:"), a PDF redrawn from a growing text file beside it
 * ("PDF:"), or a raw spooler job. Each path converts UTF-8 to single bytes with ToSingleByte; the
 * PDF path converts back with FromSingleByte before PdfPages cuts the stream into pages. File
 * failures go through RunTimeErrorOf and FileErrorMessage into a beep and a message box. When
 * onOutput is set, each PrintOutput call, and each certificate attempt past the confirmation, is
 * told to it in one sentence.
 */
#include "reports/output.h"

#include <cerrno>

#include "core/text_file.h"

namespace reports {

namespace {

constexpr std::string_view kEol = "\r\n";

// The producer ignores its bool argument and always yields the same converted text followed by CR
// LF.
FileError AppendText(const std::string& path, const std::string& text) {
    const std::string bytes = ToSingleByte(text) + std::string(kEol);
    return AppendAllOrNothing(path, [&bytes](bool) { return std::string(bytes); });
}

}  // namespace

// Example: "A\f\r\nB" ends line "A" on page one at the form feed; the CR LF right after the feed
// is swallowed; "B" lands on page two, giving [["A"],["B"]]. The list starts with one page, so
// empty text gives one empty page, and a leading form feed leaves an empty first page.
std::vector<Page> PdfPages(std::string_view text) {
    std::vector<Page> pages(1);
    std::string line;
    bool lineOpen = false;   // something stands on the current line, or it was begun
    bool afterFeed = false;  // the line end after a form feed closes no line
    const auto endLine = [&] {
        // The 65th line of a page opens a new page before it is stored.
        if (pages.back().size() == kPdfLinesPerPage)
            pages.emplace_back();
        pages.back().push_back(line);
        line.clear();
        lineOpen = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\f') {
            if (lineOpen)
                endLine();
            pages.emplace_back();
            afterFeed = true;
            continue;
        }
        if (c == '\r' || c == '\n') {
            // CR LF counts as one line end, while a lone CR or LF each end a line, so "\n\n"
            // yields an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (afterFeed && !lineOpen) {
                afterFeed = false;
                continue;
            }
            endLine();
            continue;
        }
        // Any printable character cancels the pending feed, so a later line end closes its line
        // normally.
        afterFeed = false;
        line += c;
        lineOpen = true;
    }
    if (lineOpen)
        endLine();
    return pages;
}

// Decodes UTF-8 and keeps code points below 0x100 as one byte. Example: C3 A9 gives (0x03<<6)|0x29
// = 0xE9, while E2 82 AC gives 0x20AC, which becomes '?'.
std::string ToSingleByte(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        size_t len = 1;
        unsigned cp = b;
        if (b >= 0xC0 && b < 0xE0)
            len = 2, cp = b & 0x1FU;
        else if (b >= 0xE0 && b < 0xF0)
            len = 3, cp = b & 0x0FU;
        else if (b >= 0xF0 && b < 0xF8)
            len = 4, cp = b & 0x07U;
        // A lone continuation byte, a lead byte of 0xF8 or above, or a sequence cut off by the end
        // of the text all fail this check.
        bool valid = b < 0x80 || (len > 1 && i + len <= utf8.size());
        for (size_t k = 1; valid && k < len; ++k) {
            const auto cont = static_cast<unsigned char>(utf8[i + k]);
            valid = (cont & 0xC0U) == 0x80U;
            cp = (cp << 6U) | (cont & 0x3FU);
        }
        if (!valid) {
            // not UTF-8: taken as a byte of the code page already
            out += utf8[i];
            ++i;
            continue;
        }
        out += cp < 0x100 ? static_cast<char>(cp) : '?';
        i += len;
    }
    return out;
}

// The inverse for single bytes: 0xE9 becomes C3 A9, and bytes below 0x80 pass through unchanged. A
// '?' written for a wider character stays '?'.
std::string FromSingleByte(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0U | (c >> 6U));
            out += static_cast<char>(0x80U | (c & 0x3FU));
        }
    }
    return out;
}

// Several errno values share one entry. Any errno not listed gives 75, "Path/File access error".
RunTimeError RunTimeErrorOf(int code) {
    switch (code) {
        case ENOENT:
        case ENOTDIR:
            return {76, "Path not found"};
        case EACCES:
        case EPERM:
            return {70, "Permission denied"};
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return {61, "Disk full"};
        case EIO:
            return {57, "Device I/O error"};
        case EMFILE:
        case ENFILE:
            return {67, "Too many files"};
        case ENAMETOOLONG:
            return {52, "Bad file name or number"};
        default:
            return {75, "Path/File access error"};
    }
}

// Example: "Error 76: Path not found", then after a CR the quoted path and the reason.
core::Message FileErrorMessage(const std::string& path, const FileError& e) {
    const RunTimeError r = RunTimeErrorOf(e.code);
    // no title of its own: the host puts the program's name
    return {"Error " + std::to_string(r.number) + ": " + std::string(r.text) + "\r\"" + path +
                "\": " + e.reason,
            "", core::Icon::None, core::Buttons::Ok};
}

bool ReportFileError(core::Host& host, const std::string& path, const FileError& e) {
    host.beep();
    host.message(FileErrorMessage(path, e));
    return false;
}

core::Message PrinterNotFoundMessage(const std::string& printer) {
    return {"Printer Error, the shared printer: " + printer + " not found.  Check printer settings",
            " ** ERROR **", core::Icon::Exclamation, core::Buttons::Ok};
}

// The prefix is cut from the path. A text that is exactly one form feed is worded "Form feed ...
// sent to <printer>" instead of "Report printed on <printer>".
bool Output::PrintOutput(const std::string& text) {
    const std::string setting = state_.PrinterName;
    bool done = false;
    std::string where;
    if (setting.starts_with(kFilePrefix)) {
        where = "appended to " + setting.substr(kFilePrefix.size());
        done = appendFile(setting.substr(kFilePrefix.size()), text);
    } else if (setting.starts_with(kPdfPrefix)) {
        where = "added to " + setting.substr(kPdfPrefix.size());
        done = printPdf(setting.substr(kPdfPrefix.size()), text);
    } else {
        where = (text == "\f" ? "sent to " : "printed on ") + setting;
        done = RawPrint(text);
    }
    if (onOutput) {
        const std::string what = text == "\f" ? "Form feed" : "Report";
        onOutput(done ? what + " " + where : what + " failed: " + setting);
    }
    return done;
}

bool Output::WriteCertificate(CertificateType type, std::string_view serial,
                              const std::function<void()>& lock) {
    // Nothing to certify returns before any question, so onOutput hears nothing.
    if (state_.CalibrationCoefficientText.empty() || serial.empty())
        return false;
    // The trailing 2 selects the second button, No, as the default.
    const core::Message question{"Write Calibration Certificate ?", "Confirm", core::Icon::Question,
                                 core::Buttons::YesNo, 2};
    if (host_.message(question) != core::Answer::Yes)
        return false;
    // The lock runs before the append and is not undone when the append fails.
    lock();
    const std::string path = state_.CertFileName;
    const std::string lines =
        CertificateLines(type, serial, state_.CalibrationCoefficientText, host_.localTime());
    const FileError e = AppendCertificate(path, lines);
    if (e)
        ReportFileError(host_, path, e);  // the file is as it was
    if (onOutput) {
        onOutput(e ? "Certificate failed: " + path
                   : "Certificate for " + std::string(serial) + " appended to " + path);
    }
    return !e;
}

bool Output::RawPrint(const std::string& text) {
    const std::string& printer = state_.PrinterName;
    // With no spooler set, the printer counts as not found.
    if (spooler_ == nullptr) {
        host_.message(PrinterNotFoundMessage(printer));
        return false;
    }
    const SpoolResult r = spooler_->printRaw(printer, "Printout", ToSingleByte(text));
    switch (r.status) {
        case SpoolStatus::Printed:
            return true;
        case SpoolStatus::NotFound:
            host_.message(PrinterNotFoundMessage(printer));
            return false;
        case SpoolStatus::Failed:
            // a step after the printer was found ends the document without a word
            return false;
    }
    // Reached only for a status value outside the three listed.
    return false;
}

bool Output::appendFile(const std::string& path, const std::string& text) {
    if (const FileError e = AppendText(path, text); e)
        return ReportFileError(host_, path, e);
    return true;
}

// The printout is appended to the text file before the PDF is drawn, so it stays in that text even
// when reading back or rendering fails. The whole text, capped at kMaxPdfTextBytes, is then read
// back and redrawn.
bool Output::printPdf(const std::string& path, const std::string& text) {
    if (pdf_ == nullptr)
        return ReportFileError(host_, path, {ENOTSUP, "this build writes no PDF files"});
    // the PDF is drawn from the whole stream, kept as a file destination keeps it
    const std::string textPath = PdfTextPath(path);
    if (const FileError e = AppendText(textPath, text); e)
        return ReportFileError(host_, textPath, e);
    const core::FileRead stream = core::ReadWholeFile(textPath, kMaxPdfTextBytes);
    if (stream.status != core::ReadStatus::Read)
        return ReportFileError(host_, textPath, {EIO, stream.error});
    // The renderer returns an empty string on success or a reason on failure.
    if (const std::string why = pdf_->render(path, PdfPages(FromSingleByte(stream.bytes)));
        !why.empty()) {
        return ReportFileError(host_, path, {EIO, why});
    }
    return true;
}

}  // namespace reports
