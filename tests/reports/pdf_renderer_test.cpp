// The PDF destination drawn by Qt's PDF writer, read back with pdftotext where it is installed.
#include "reports/pdf/qt_pdf_renderer.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/fake_host.h"
#include "reports/output.h"
#include "tests/reports/golden.h"
#include "tests/reports/pdf_text.h"
#include "tests/shell/temp_dir.h"

namespace {

using reports::testing::CanReadPdfText;
using reports::testing::Golden;
using reports::testing::PdfText;
using reports::testing::Words;

// Uses the real Qt renderer instead of a recording fake and writes report.pdf into a temporary
// folder.
class PdfDestination : public ::testing::Test {
  protected:
    PdfDestination() {
        output.setPdfRenderer(&renderer);
        state.PrinterName = "PDF:" + dir.file("report.pdf");
    }
    shell::testing::TempDir dir;
    core::FakeHost host;
    core::SharedState state;
    reports::pdf::QtPdfRenderer renderer;
    reports::Output output{host, state};
};

TEST_F(PdfDestination, PrintoutsOnPagesThatAFormFeedEnds) {
    const std::string first = Golden("kel2030_standalone_sv.txt");
    const std::string second = Golden("kel20_custom_sv.txt");
    ASSERT_TRUE(output.PrintOutput(first));
    ASSERT_TRUE(output.PrintOutput(first));
    ASSERT_TRUE(output.PrintOutput("\f"));
    ASSERT_TRUE(output.PrintOutput(second));
    EXPECT_TRUE(host.messages.empty());
    const std::string pdf = dir.read("report.pdf");
    ASSERT_TRUE(pdf.starts_with("%PDF-"));
    // The two printouts before the form feed share page one, and the second printout fills page
    // two, so the page count is 2.
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    // nothing is left of the writing but the PDF and its text
    EXPECT_EQ(dir.entries(), 2);

    // The PDF checks above run even without pdftotext; only the text comparison is skipped.
    if (!CanReadPdfText())
        GTEST_SKIP() << "pdftotext is not installed: text not compared";
    const std::string text = PdfText(dir.file("report.pdf"));
    // pdftotext ends every page with a form feed
    ASSERT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
    const size_t feed = text.find('\f');
    // Words drops carriage returns, form feeds and extra blanks, so differences in layout between
    // the printout and pdftotext do not count.
    EXPECT_EQ(Words(text.substr(0, feed)), Words(first + first));
    EXPECT_EQ(Words(text.substr(feed + 1)), Words(second));
}

TEST_F(PdfDestination, AFolderThatCannotBeWrittenGivesTheErrorBox) {
    state.PrinterName = "PDF:" + dir.file("no/such/folder/report.pdf");
    EXPECT_FALSE(output.PrintOutput("X"));
    ASSERT_EQ(host.messages.size(), 1U);
    // A missing folder gives the same Error 76 box as a File: destination.
    EXPECT_TRUE(host.messages[0].text.starts_with("Error 76: ")) << host.messages[0].text;
}

}  // namespace
