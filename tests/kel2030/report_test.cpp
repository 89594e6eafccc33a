// &Print, &FF and C&ertif. of the KEL-20/30 window: what reaches the printer or the files, the
// question, the buttons' order and the error boxes.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "reports/output.h"
#include "tests/kel2030/window_fixture.h"
#include "tests/reports/golden.h"
#include "tests/shell/temp_dir.h"

namespace kel2030::testing {
namespace {

using reports::testing::Golden;
using reports::testing::MaskDate;

// Keeps every raw document it receives and answers with status. Status stays NotFound unless a
// test changes it, so printing to a named printer fails by default.
class NoPrinter : public reports::Spooler {
  public:
    reports::SpoolResult printRaw(const std::string&, const std::string&,
                                  std::string_view bytes) override {
        documents.emplace_back(bytes);
        return {status, ""};
    }
    reports::SpoolStatus status = reports::SpoolStatus::NotFound;
    std::vector<std::string> documents;
};

class ReportTest : public WindowTest {
  protected:
    // The "File:" prefix sends output to a file in the temporary folder. The printer-error test
    // shows the prefix is case-sensitive.
    void SetUp() override {
        output.setSpooler(&spooler);
        window.setOutput(output);
        state.PrinterName = "File:" + dir.file("out.txt");
        state.CertFileName = dir.file("CERT.TXT");
    }
    // Records each change of the eight buttons' enabled state, in order.
    void watchButtons() {
        for (core::CommandButton* b : window.buttons) {
            // Each observer remembers the last enabled state it saw, so a notification that
            // changes nothing adds no entry.
            b->setObserver([this, b, was = b->enabled()]() mutable {
                if (b->enabled() != was)
                    changes.emplace_back(b->name(), b->enabled());
                was = b->enabled();
            });
        }
    }
    // The eight buttons in the order the window switches them, all paired with one state, so a
    // whole disable or enable run compares as one sequence.
    std::vector<std::pair<std::string, bool>> expectedChanges(bool enabled) const {
        std::vector<std::pair<std::string, bool>> c;
        for (const char* name : {"ReadKEL", "Okei", "Cancel", "cmdPrint", "cmdFF", "cmdCalibrate",
                                 "cmdCertificate", "cmdResetDose"}) {
            c.emplace_back(name, enabled);
        }
        return c;
    }

    shell::testing::TempDir dir;
    NoPrinter spooler;
    reports::Output output{host, state};
    std::vector<std::pair<std::string, bool>> changes;
};

// The file holds the golden printout plus a line end, with the date masked on both sides. The
// buttons go off in order and back on in the same order, and one beep marks the end.
TEST_F(ReportTest, PrintAppendsThePrintoutOfWhatTheWindowShows) {
    openAndInsert();
    watchButtons();
    const int beeps = host.beeps;
    window.cmdPrint.click();
    EXPECT_EQ(MaskDate(dir.read("out.txt")), MaskDate(Golden("kel2030_window.txt")) + "\r\n");
    EXPECT_EQ(host.beeps, beeps + 1);
    std::vector<std::pair<std::string, bool>> both = expectedChanges(false);
    for (const auto& c : expectedChanges(true))
        both.push_back(c);
    EXPECT_EQ(changes, both);
    EXPECT_FALSE(host.busyCursor);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ReportTest, PrintWithoutASerialDoesNothing) {
    openEmpty();
    const int beeps = host.beeps;
    window.cmdPrint.click();
    EXPECT_FALSE(dir.exists("out.txt"));
    EXPECT_EQ(host.beeps, beeps);
}

// Each form feed written to a file is followed by a line end, while a named printer receives a
// bare "\f". Only the first eight changes are checked because the second click repeats them.
TEST_F(ReportTest, FormFeedsWithOrWithoutADosimeter) {
    openEmpty();
    watchButtons();
    window.cmdFF.click();
    window.cmdFF.click();
    EXPECT_EQ(dir.read("out.txt"), "\f\r\n\f\r\n");
    EXPECT_EQ(std::vector(changes.begin(), changes.begin() + 8), expectedChanges(false));
    EXPECT_TRUE(buttonsEnabled());

    state.PrinterName = "office";
    spooler.status = reports::SpoolStatus::Printed;
    window.cmdFF.click();
    EXPECT_EQ(spooler.documents, std::vector<std::string>{"\f"});
}

// A lower-case "file:" is taken as a printer name, so NotFound becomes the shared-printer box.
// "File:" with no path then fails with error 76. In both cases the buttons end up enabled.
TEST_F(ReportTest, APrinterErrorLeavesTheWindowUsable) {
    openAndInsert();
    state.PrinterName = "file:" + dir.file("out.txt");  // a printer name, not a file
    window.cmdPrint.click();
    ASSERT_EQ(host.messages.size(), 1U);
    EXPECT_EQ(host.messages[0].title, " ** ERROR **");
    EXPECT_EQ(host.messages[0].text, "Printer Error, the shared printer: " + state.PrinterName +
                                         " not found.  Check printer settings");
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(host.busyCursor);

    state.PrinterName = "File:";
    window.cmdFF.click();
    ASSERT_EQ(host.messages.size(), 2U);
    EXPECT_TRUE(host.messages[1].text.starts_with("Error 76: ")) << host.messages[1].text;
    EXPECT_TRUE(buttonsEnabled());
}

// With no answers queued the host takes default button 2, which is No, so no file is made. After
// two Yes answers the escape sequence appears once at the start, and the second certificate
// follows a form feed.
TEST_F(ReportTest, CertificateAfterTheQuestionWithNoAsTheDefault) {
    openAndInsert();
    ASSERT_FALSE(state.CalibrationCoefficientText.empty());
    // Enter takes the default: No
    window.cmdCertificate.click();
    ASSERT_EQ(host.messages.size(), 1U);
    EXPECT_EQ(host.messages[0].text, "Write Calibration Certificate ?");
    EXPECT_EQ(host.messages[0].title, "Confirm");
    EXPECT_EQ(host.messages[0].buttons, core::Buttons::YesNo);
    EXPECT_EQ(host.messages[0].defaultButton, 2);
    EXPECT_FALSE(dir.exists("CERT.TXT"));

    watchButtons();
    host.answers = {core::Answer::Yes, core::Answer::Yes};
    window.cmdCertificate.click();
    window.cmdCertificate.click();
    const std::string serial = "26" + window.txtSerial.text();
    const std::string file = dir.read("CERT.TXT");
    EXPECT_TRUE(
        file.starts_with(std::string("\x1b"
                                     "C\0\x04\r\n    TYPE  KEL-20/30      S/R\r\n",
                                     35)));
    EXPECT_EQ(file.find("\x1b"), file.rfind("\x1b"));
    EXPECT_NE(file.find("\f\r\n    TYPE  KEL-20/30      S/R\r\n"), std::string::npos);
    EXPECT_NE(file.find("    SERIAL NUMBER : " + serial + "\r\n"), std::string::npos);
    EXPECT_NE(file.find("    CALIBRATION COEFFICIENT                       : " +
                        state.CalibrationCoefficientText + "\r\n"),
              std::string::npos);
    EXPECT_NE(file.find("DATE : 2026-12-12\r\n"), std::string::npos);
    EXPECT_EQ(std::vector(changes.begin(), changes.begin() + 8), expectedChanges(false));
    EXPECT_TRUE(buttonsEnabled());
}

// A missing serial or an empty coefficient skips the question, so no box appears and no file is
// written.
TEST_F(ReportTest, CertificateNeedsACoefficientAndASerial) {
    openEmpty();
    window.cmdCertificate.click();  // no serial
    state.CalibrationCoefficientText.clear();
    openAndInsert();
    state.CalibrationCoefficientText.clear();
    window.cmdCertificate.click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(dir.exists("CERT.TXT"));
}

// A folder path fails with error 75 in an untitled box. The window stays locked with a busy cursor
// until the DSR line drops and a second passes.
TEST_F(ReportTest, AFailedCertificateKeepsTheFileAndTheWindowLockedUntilRemoval) {
    openAndInsert();
    state.CertFileName = dir.path();  // a folder
    host.answers = {core::Answer::Yes};
    window.cmdCertificate.click();
    ASSERT_EQ(host.messages.size(), 2U);
    EXPECT_TRUE(host.messages[1].text.starts_with("Error 75: ")) << host.messages[1].text;
    EXPECT_EQ(host.messages[1].title, "");
    EXPECT_TRUE(buttonsDisabled());
    EXPECT_TRUE(host.busyCursor);
    port.dsrLine = false;
    host.advance(1.0);
    EXPECT_TRUE(buttonsEnabled());
}

}  // namespace
}  // namespace kel2030::testing
