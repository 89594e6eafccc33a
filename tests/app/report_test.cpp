// Print from the KEL-20/30 window of the whole program on the simulated reader: a "File:" and a
// "PDF:" destination, compared with the golden printout of the simulated dosimeter.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/program.h"
#include "tests/reports/golden.h"
#include "tests/reports/pdf_text.h"

namespace fs = std::filesystem;

namespace {

using reports::testing::CanReadPdfText;
using reports::testing::Golden;
using reports::testing::MaskDate;
using reports::testing::PdfText;
using reports::testing::Words;

// Reads the whole file in binary mode, so the CRLF line ends the program writes are kept for the
// comparison; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PrintFromTheWindow : public testing::Test {
  protected:
    PrintFromTheWindow() {
        // The process id in the name keeps test binaries running at the same time from sharing one
        // directory.
        dir = fs::temp_directory_path() / ("tkv-print-" + std::to_string(::getpid()));
        // Clears anything left by an earlier run with the same process id before the INI file is
        // written.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The INI lines end in CRLF; its second line makes the printer destination "File:" plus
        // the path of report.txt, which is where the first click on cmdPrint writes.
        std::ofstream(dir / "TKV3_80.INI", std::ios::binary)
            << "COM1\r\nFile:" << (dir / "report.txt").string() << "\r\ncertificates.txt\r\n";
    }
    ~PrintFromTheWindow() override { fs::remove_all(dir); }
    // Runs the event loop once, so the events still queued by the test are handled before the next
    // test starts.
    void TearDown() override {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    fs::path dir;
};

TEST_F(PrintFromTheWindow, FileAndPdfDestinationsGetTheGoldenPrintout) {
    const struct {
        sim::Family family;
        const char* golden;
    } cases[] = {
        {sim::Family::Kel2030, "kel2030_sim.txt"},
        {sim::Family::Kel20, "kel20_sim.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        // The outputs of the previous case are removed, so a printout left from it cannot satisfy
        // this case.
        fs::remove(dir / "report.txt");
        fs::remove(dir / "report.pdf");
        fs::remove(dir / "report.pdf.txt");
        app::Options o;
        o.simulate = true;
        o.simulatedFamily = c.family;
        app::Program program(o, dir.string());
        ASSERT_TRUE(program.start());
        ui::QtHost& host = program.host();
        // Waits at most 15 seconds of host time for the dosimeter to be read, handling events in
        // 0.05 s steps.
        const double end = host.now() + 15.0;
        while (!program.state().DosimeterPresent && host.now() < end)
            host.processEvents(0.05);
        ASSERT_TRUE(program.state().DosimeterPresent);
        // A KEL-20 is shown in the config20 window; every other family in this table uses
        // config22.
        core::Window& config = c.family == sim::Family::Kel20
                                   ? static_cast<core::Window&>(program.config20())
                                   : static_cast<core::Window&>(program.config22());
        QWidget* window = host.widget(config);
        ASSERT_NE(window, nullptr);
        auto* print = window->findChild<QPushButton*>("cmdPrint");
        ASSERT_NE(print, nullptr);
        ASSERT_TRUE(print->isEnabled());

        QTest::mouseClick(print, Qt::LeftButton);
        const std::string golden = Golden(c.golden);
        // The file printout equals the golden text with one CRLF more at its end, once dates are
        // masked on both sides.
        EXPECT_EQ(MaskDate(ReadFile(dir / "report.txt")), MaskDate(golden) + "\r\n");

        // A destination starting with "PDF:" sends the second click to a PDF file at the path
        // after the prefix.
        program.state().PrinterName = "PDF:" + (dir / "report.pdf").string();
        QTest::mouseClick(print, Qt::LeftButton);
        ASSERT_TRUE(ReadFile(dir / "report.pdf").starts_with("%PDF-"));
        if (!CanReadPdfText())
            continue;  // the text is not compared
        const std::string text = PdfText((dir / "report.pdf").string());
        // Matches timestamps like 2000-01-01 12:00:00, which differ between runs and are replaced
        // by "<date>" in both texts.
        const std::regex date("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
        EXPECT_EQ(std::regex_replace(Words(text), date, "<date>"),
                  std::regex_replace(Words(golden), date, "<date>"));
        // Lets queued events run before the Program of this case is destroyed at the end of the
        // iteration.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
}

}  // namespace
