/*
 * Checks where Output sends a text, chosen by the printer setting. A File: prefix appends to a
 * file, a PDF: prefix redraws a PDF through the PdfRenderer, and any other setting goes to the
 * Spooler. Recording fakes stand in for both, FakeHost collects messages, answers and beeps, and
 * onOutput gets a one-line account of each output. Certificates, PDF page splitting and the UTF-8
 * to single-byte conversion are checked too.
 */
#include "reports/output.h"

#include <gtest/gtest.h>

#include "core/fake_host.h"
#include "tests/shell/temp_dir.h"

namespace {

using shell::testing::TempDir;

// A spooler that keeps what it is given and answers as told.
class RecordingSpooler : public reports::Spooler {
  public:
    // Keeps each call's queue, document name and bytes, and returns whatever status answer holds.
    reports::SpoolResult printRaw(const std::string& printer, const std::string& documentName,
                                  std::string_view bytes) override {
        printers.push_back(printer);
        documents.push_back(documentName);
        data.emplace_back(bytes);
        return {answer, ""};
    }
    reports::SpoolStatus answer = reports::SpoolStatus::Printed;
    std::vector<std::string> printers, documents, data;
};

// A PDF writer that keeps the pages it was asked to draw.
class RecordingPdf : public reports::PdfRenderer {
  public:
    // Keeps the path and the last page list. An empty failure means the drawing worked; any other
    // text is the error.
    std::string render(const std::string& path, const std::vector<reports::Page>& p) override {
        paths.push_back(path);
        pages = p;
        return failure;
    }
    std::vector<std::string> paths;
    std::vector<reports::Page> pages;
    std::string failure;
};

class OutputTest : public ::testing::Test {
  protected:
    // Both fakes are set before a test runs, so no output reaches a real printer or PDF writer.
    OutputTest() {
        output.setSpooler(&spooler);
        output.setPdfRenderer(&pdf);
    }
    core::FakeHost host;
    core::SharedState state;
    RecordingSpooler spooler;
    RecordingPdf pdf;
    reports::Output output{host, state};
    TempDir dir;
};

TEST_F(OutputTest, FileDestinationsAppendTheTextAndALineEnd) {
    state.PrinterName = "File:" + dir.file("out.txt");
    EXPECT_TRUE(output.PrintOutput("REPORT\r\n"));
    EXPECT_TRUE(output.PrintOutput("\f"));
    EXPECT_TRUE(output.PrintOutput("\f"));
    // Each call appends its text and then CRLF, even when the text already ends with one or is a
    // lone form feed.
    EXPECT_EQ(dir.read("out.txt"), "REPORT\r\n\r\n\f\r\n\f\r\n");
    EXPECT_TRUE(spooler.data.empty());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(OutputTest, EachOutputIsToldInWords) {
    std::vector<std::string> told;
    output.onOutput = [&](const std::string& t) { told.push_back(t); };
    const struct {
        std::string setting;
        const char* text;
    } cases[] = {
        {"File:" + dir.file("out.txt"), "REPORT"},
        {"File:" + dir.file("out.txt"), "\f"},
        {"PDF:" + dir.file("out.pdf"), "REPORT"},
        {"office", "REPORT"},
        {"office", "\f"},
        {"File:" + dir.file("no-folder/out.txt"), "REPORT"},
    };
    for (const auto& c : cases) {
        state.PrinterName = c.setting;
        output.PrintOutput(c.text);
    }
    spooler.answer = reports::SpoolStatus::NotFound;
    state.PrinterName = "gone";
    output.PrintOutput("REPORT");
    // A failure is told with the whole setting, prefix included; the file and spooler failures are
    // both told.
    EXPECT_EQ(told, (std::vector<std::string>{
                        "Report appended to " + dir.file("out.txt"),
                        "Form feed appended to " + dir.file("out.txt"),
                        "Report added to " + dir.file("out.pdf"),
                        "Report printed on office",
                        "Form feed sent to office",
                        "Report failed: File:" + dir.file("no-folder/out.txt"),
                        "Report failed: gone",
                    }));
}

TEST_F(OutputTest, ACertificateIsToldInWordsButNotWhenTheOperatorSaysNo) {
    std::vector<std::string> told;
    output.onOutput = [&](const std::string& t) { told.push_back(t); };
    int locks = 0;
    const auto lock = [&] { ++locks; };
    state.CalibrationCoefficientText = "1.023";
    state.CertFileName = dir.file("certificates.txt");
    const struct {
        core::Answer answer;
        std::string file;
        bool written;
    } cases[] = {
        {core::Answer::No, dir.file("certificates.txt"), false},
        {core::Answer::Yes, dir.file("certificates.txt"), true},
        {core::Answer::Yes, dir.path(), false},  // a folder: "Error 75"
    };
    for (const auto& c : cases) {
        state.CertFileName = c.file;
        host.answers = {c.answer};
        // No writes nothing and returns false. A folder as the file is accepted by the operator
        // but the write fails.
        EXPECT_EQ(output.WriteCertificate(reports::CertificateType::Kel2030, "12345", lock),
                  c.written);
    }
    // nothing to certify: no question, no word
    EXPECT_FALSE(output.WriteCertificate(reports::CertificateType::Kel20, "", lock));
    // lock runs once for each Yes, even the one whose write fails, and neither for No nor for the
    // empty serial.
    EXPECT_EQ(locks, 2);
    // The five-digit serial is not padded: 12345 follows the year digits 26 directly.
    EXPECT_TRUE(dir.read("certificates.txt").find("SERIAL NUMBER : 2612345\r\n") !=
                std::string::npos);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "Certificate for 12345 appended to " + dir.file("certificates.txt"),
                        "Certificate failed: " + dir.path(),
                    }));
}

TEST_F(OutputTest, TheFilePathIsTakenAsWritten) {
    // a blank after the prefix belongs to the name
    state.PrinterName = "File: out.txt";
    const std::string old = std::filesystem::current_path();
    // Moving the current folder to dir makes the relative name land there. EXPECT, not ASSERT,
    // lets the old folder always be restored.
    std::filesystem::current_path(dir.path());
    EXPECT_TRUE(output.PrintOutput("X"));
    std::filesystem::current_path(old);
    EXPECT_EQ(dir.read(" out.txt"), "X\r\n");
}

TEST_F(OutputTest, OtherSettingsGoToTheSpoolerAsOneRawDocument) {
    // the prefix is case-sensitive: a lower-case one names a printer
    for (const std::string name : {"office", "file:out.txt", "pdf:out.pdf", "//host/queue"}) {
        state.PrinterName = name;
        EXPECT_TRUE(output.PrintOutput("A µ\f"));
    }
    // Every setting without an exact File: or PDF: prefix, server forms included, reaches the
    // spooler unchanged.
    EXPECT_EQ(spooler.printers,
              (std::vector<std::string>{"office", "file:out.txt", "pdf:out.pdf", "//host/queue"}));
    EXPECT_EQ(spooler.documents.front(), "Printout");
    // one byte per character, no line end added
    EXPECT_EQ(spooler.data.front(), "A \xb5\f");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(OutputTest, AnUnknownPrinterGivesThePrinterErrorAndALaterStepNothing) {
    state.PrinterName = "nowhere";
    spooler.answer = reports::SpoolStatus::NotFound;
    EXPECT_FALSE(output.PrintOutput("X"));
    ASSERT_EQ(host.messages.size(), 1U);
    EXPECT_EQ(host.messages[0].text,
              "Printer Error, the shared printer: nowhere not found.  Check printer settings");
    EXPECT_EQ(host.messages[0].title, " ** ERROR **");
    EXPECT_EQ(host.messages[0].icon, core::Icon::Exclamation);

    spooler.answer = reports::SpoolStatus::Failed;
    // A Failed answer returns false without adding a message, unlike NotFound.
    EXPECT_FALSE(output.PrintOutput("X"));
    EXPECT_EQ(host.messages.size(), 1U);
}

TEST_F(OutputTest, AFileThatCannotBeWrittenGivesTheErrorNumber) {
    const struct {
        std::string setting;
        const char* number;
    } cases[] = {
        {"File:", "Error 76: "},
        {"File:" + dir.file("no/such/folder/out.txt"), "Error 76: "},
        {"File:" + dir.path(), "Error 75: "},
    };
    // An empty name and a missing folder give Error 76, and a folder as the file gives Error 75.
    // Each failure shows one untitled OK box and one beep, so messages are cleared and the beeps
    // counted per case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        host.messages.clear();
        const int beeps = host.beeps;
        state.PrinterName = c.setting;
        EXPECT_FALSE(output.PrintOutput("X"));
        ASSERT_EQ(host.messages.size(), 1U);
        EXPECT_TRUE(host.messages[0].text.starts_with(c.number)) << host.messages[0].text;
        EXPECT_EQ(host.messages[0].title, "");
        EXPECT_EQ(host.messages[0].buttons, core::Buttons::Ok);
        EXPECT_EQ(host.beeps, beeps + 1);
    }
}

TEST_F(OutputTest, PdfDestinationsDrawTheWholeStreamAgain) {
    state.PrinterName = "PDF:" + dir.file("out.pdf");
    EXPECT_TRUE(output.PrintOutput("ONE\r\nTWO\r\n"));
    EXPECT_TRUE(output.PrintOutput("\f"));
    EXPECT_TRUE(output.PrintOutput("THREE µ\r\n"));
    EXPECT_EQ(pdf.paths.back(), dir.file("out.pdf"));
    // Each call redraws the whole stream kept in out.pdf.txt, which holds what a File: destination
    // would. The form feed starts page two, the CRLF after it starts no line, and the pages are
    // UTF-8 again.
    EXPECT_EQ(pdf.pages, (std::vector<reports::Page>{{"ONE", "TWO", ""}, {"THREE µ", ""}}));
    EXPECT_EQ(dir.read("out.pdf.txt"), "ONE\r\nTWO\r\n\r\n\f\r\nTHREE \xb5\r\n\r\n");

    pdf.failure = "disk full";
    // A non-empty renderer failure fails the step with one message carrying that text.
    EXPECT_FALSE(output.PrintOutput("X"));
    ASSERT_EQ(host.messages.size(), 1U);
    EXPECT_NE(host.messages[0].text.find("disk full"), std::string::npos);
}

TEST(PdfPages, FormFeedsStartPagesAndFullPagesRunOn) {
    // An empty stream still has one empty page, each form feed starts another, and a final line
    // end starts no new line.
    EXPECT_EQ(reports::PdfPages(""), (std::vector<reports::Page>{{}}));
    EXPECT_EQ(reports::PdfPages("\f\r\n\f\r\n"), (std::vector<reports::Page>{{}, {}, {}}));
    EXPECT_EQ(reports::PdfPages("A\fB\r\nC"), (std::vector<reports::Page>{{"A"}, {"B", "C"}}));
    std::string tall;
    for (size_t i = 0; i < reports::kPdfLinesPerPage + 1; ++i)
        tall += std::to_string(i) + "\r\n";
    const std::vector<reports::Page> pages = reports::PdfPages(tall);
    ASSERT_EQ(pages.size(), 2U);
    // One line beyond kPdfLinesPerPage runs onto a second page holding only that line, numbered
    // from zero.
    EXPECT_EQ(pages[1], (reports::Page{std::to_string(reports::kPdfLinesPerPage)}));
}

TEST(SingleByte, LatinCharactersTakeOneByteOthersAQuestionMark) {
    // A character with no single byte becomes a question mark, while a byte that is not valid
    // UTF-8 stays as it is.
    EXPECT_EQ(reports::ToSingleByte("uSv µSv Zürich € \xff"), "uSv \xb5Sv Z\xfcrich ? \xff");
    EXPECT_EQ(reports::FromSingleByte("\xb5Sv"), "µSv");
}

}  // namespace
