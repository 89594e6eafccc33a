#pragma once

#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>

namespace reports::testing {

// Where the PDF tests find pdftotext; without it they do not compare the text.
constexpr const char* kPdfToText = "/usr/bin/pdftotext";

inline bool CanReadPdfText() {
    return ::access(kPdfToText, X_OK) == 0;
}

// The text of a PDF as pdftotext lays it out; every page ends with a form feed.
inline std::string PdfText(const std::string& pdfPath) {
    const std::string command = std::string(kPdfToText) + " -layout '" + pdfPath + "' -";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// The words and line breaks of a text, which is what survives a PDF: not every run of blanks,
// nor the carriage returns and form feeds.
inline std::string Words(std::string s) {
    s = std::regex_replace(s, std::regex("[\r\f]"), "");
    s = std::regex_replace(s, std::regex("[ ]+"), " ");
    s = std::regex_replace(s, std::regex(" *\n *"), "\n");
    s = std::regex_replace(s, std::regex("\n+"), "\n");
    return std::regex_replace(s, std::regex("^[\n ]+|[\n ]+$"), "");
}

}  // namespace reports::testing
