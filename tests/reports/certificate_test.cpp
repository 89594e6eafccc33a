/*
 * Checks the calibration certificate text and how certificates are added to a certificate file.
 * Expected builds the seventeen CRLF-ended lines that CertificateLines must return. The tests
 * compare whole texts, fixed line widths, the bytes after two appends, a write cut off by a file
 * size limit, and paths that are not files.
 */
#include "reports/certificate.h"

#include <sys/resource.h>
#include <csignal>

#include <gtest/gtest.h>

#include "core/text_file.h"
#include "tests/core/child_process.h"
#include "tests/shell/temp_dir.h"

namespace {

using shell::testing::TempDir;

constexpr core::DateTime kToday{2026, 12, 13, 9, 30, 0};

// The date defaults to kToday's, so only a test of another day passes one; every line, the blank
// ones too, ends with CRLF.
std::string Expected(const char* typeLine, const char* serial, const char* coefficient,
                     const char* date = "2026-12-13") {
    const std::string lines[] = {
        typeLine,
        " ",
        std::string("    SERIAL NUMBER : ") + serial,
        " ",
        "    DOSE MEASUREMENT RANGE      : 1 uSv - 9.99 Sv  (0.1 mrem - 999 rem)",
        " ",
        "    DOSE RATE MEASUREMENT RANGE : 5 uSv/h - 3 Sv/h (0.5 mrem/h - 300 rem/h)",
        " ",
        " ",
        " ",
        " ",
        std::string("    CALIBRATION COEFFICIENT                       : ") + coefficient,
        " ",
        std::string("    TESTED BY     :   2                      DATE : ") + date,
        " ",
        "    CONTROLLED BY :               DELIVERY UNITS  :    mSv / rem",
        " ",
    };
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

// The serial follows the last two digits of the year: 2026 and 123456 give 26123456, while 2105
// and 000042 give 05000042 with the leading zeros kept.
TEST(Certificate, SeventeenLinesWithTheYearBeforeTheSerial) {
    EXPECT_EQ(
        reports::CertificateLines(reports::CertificateType::Kel2030, "123456", "1.023", kToday),
        Expected("    TYPE  KEL-20/30      S/R", "26123456", "1.023"));
    EXPECT_EQ(reports::CertificateLines(reports::CertificateType::Kel20, "000042", "0.98",
                                        {2105, 1, 2, 0, 0, 0}),
              Expected("    TYPE  KEL-20     S/R", "05000042", "0.98", "2105-01-02"));
}

TEST(Certificate, FixedLinesHaveTheirLengths) {
    const std::vector<std::string> lines = core::SplitLines(
        reports::CertificateLines(reports::CertificateType::Kel2030, "1", "", kToday));
    ASSERT_EQ(lines.size(), 17U);
    EXPECT_EQ(lines[4].size(), 71U);
    EXPECT_EQ(lines[6].size(), 75U);
    EXPECT_EQ(lines[11].size(), 52U);
    EXPECT_EQ(lines[11][50], ':');
    EXPECT_EQ(lines[13].size(), 52U + 10U);
    EXPECT_EQ(lines[15].size(), 64U);
}

TEST(CertificateFile, PageLengthOnceThenAFormFeedBeforeEachLaterCertificate) {
    TempDir dir;
    const std::string path = dir.file("CERT.TXT");
    const std::string first =
        reports::CertificateLines(reports::CertificateType::Kel2030, "111111", "1.0", kToday);
    const std::string second =
        reports::CertificateLines(reports::CertificateType::Kel20, "222222", "2.0", kToday);
    ASSERT_FALSE(reports::AppendCertificate(path, first));
    ASSERT_FALSE(reports::AppendCertificate(path, second));
    // The sequence holds a zero byte, so its length of 6 is given, since a string built from the
    // literal alone would stop at the zero.
    const std::string pageLength(
        "\x1b"
        "C\0\x04\r\n",
        6);
    // Only the first certificate in a file has the page-length sequence before it; each later one
    // follows a form feed and CRLF.
    EXPECT_EQ(dir.read("CERT.TXT"), pageLength + first + "\f\r\n" + second);

    // an empty file that exists counts as new
    dir.write("EMPTY.TXT", "");
    ASSERT_FALSE(reports::AppendCertificate(dir.file("EMPTY.TXT"), first));
    EXPECT_EQ(dir.read("EMPTY.TXT"), pageLength + first);
}

TEST(CertificateFile, AFailedAppendLeavesTheCertificatesAlreadyThere) {
    TempDir dir;
    const std::string path = dir.file("CERT.TXT");
    const std::string lines =
        reports::CertificateLines(reports::CertificateType::Kel2030, "111111", "1.0", kToday);
    ASSERT_FALSE(reports::AppendCertificate(path, lines));
    const std::string before = dir.read("CERT.TXT");
    // the disk fills half-way through the next certificate
    const core::testing::ChildRun run = core::testing::RunInChild([&] {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{before.size() + 100, before.size() + 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const reports::FileError e = reports::AppendCertificate(path, lines);
        return std::to_string(e.code);
    });
    ASSERT_TRUE(run.finished) << run.failure;
    EXPECT_EQ(run.output, std::to_string(EFBIG));
    // The file must hold exactly the first certificate, with no part of the second left behind.
    EXPECT_EQ(dir.read("CERT.TXT"), before);
}

TEST(CertificateFile, WhatIsNoFileIsRefused) {
    TempDir dir;
    const struct {
        std::string path;
        int code;
    } cases[] = {
        {dir.path(), EISDIR},
        {dir.file("missing/CERT.TXT"), ENOENT},
        {"", ENOENT},
    };
    // A folder gives EISDIR, and both a missing parent folder and an empty path give ENOENT.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(reports::AppendCertificate(c.path, "x\r\n").code, c.code);
    }
}

}  // namespace
