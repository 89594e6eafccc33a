// &Print, &FF and C&ertif. of the KEL-20 window: what reaches the printer or the files, the
// buttons' order with D&efine...'s rule, the question and the certificate's type line.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "reports/output.h"
#include "tests/kel20/window_fixture.h"
#include "tests/reports/golden.h"

namespace kel20::testing {
namespace {

using reports::testing::Golden;
using reports::testing::MaskDate;

// Points the window's printouts and certificates at files in the temporary folder, so each test
// can read back exactly what would reach the printer.
class ReportTest : public WindowTest {
  protected:
    void SetUp() override {
        window.setOutput(output);
        // The "File:" prefix on the printer name sends the output to out.txt.
        state.PrinterName = "File:" + dir.file("out.txt");
        state.CertFileName = dir.file("CERT.TXT");
    }
    // Records each change of the nine buttons' enabled state, in order.
    void watchButtons() {
        for (core::CommandButton* b : window.reportButtons) {
            // Each observer keeps the button's last enabled state in its mutable capture and
            // records only real changes, so repeated notifications without a change add nothing.
            b->setObserver([this, b, was = b->enabled()]() mutable {
                if (b->enabled() != was)
                    changes.emplace_back(b->name(), b->enabled());
                was = b->enabled();
            });
        }
    }
    // Builds the expected change list in the fixed order the buttons change, leaving cmdDefine out
    // when it must not move.
    static std::vector<std::pair<std::string, bool>> inOrder(bool enabled, bool withDefine) {
        std::vector<std::pair<std::string, bool>> c;
        for (const char* name : {"ReadKEL", "Okei", "Cancel", "cmdPrint", "cmdFF", "cmdDefine",
                                 "cmdCalibrate", "cmdCertificate", "cmdResetDose"}) {
            if (withDefine || std::string(name) != "cmdDefine")
                c.emplace_back(name, enabled);
        }
        return c;
    }

    reports::Output output{host, state};
    std::vector<std::pair<std::string, bool>> changes;
};

TEST_F(ReportTest, PrintAppendsThePrintoutOfWhatTheWindowShows) {
    openAndInsert();
    ASSERT_FALSE(window.cmdDefine.enabled());
    watchButtons();
    const int beeps = host.beeps;
    window.cmdPrint.click();
    // The printout carries a date, so both sides are masked; the appended file has one extra CRLF
    // after the golden text.
    EXPECT_EQ(MaskDate(dir.read("out.txt")), MaskDate(Golden("kel20_window.txt")) + "\r\n");
    EXPECT_EQ(host.beeps, beeps + 1);
    // D&efine... was off and stays off with the dosimeter in the reader
    std::vector<std::pair<std::string, bool>> expected = inOrder(false, false);
    // The buttons all switch off and then all back on, in the same order both times.
    for (const auto& c : inOrder(true, false))
        expected.push_back(c);
    EXPECT_EQ(changes, expected);
    EXPECT_FALSE(window.cmdDefine.enabled());
    EXPECT_FALSE(host.busyCursor);
}

TEST_F(ReportTest, FormFeedWithoutADosimeterBringsDefineBack) {
    openEmpty();
    ASSERT_TRUE(window.cmdDefine.enabled());
    watchButtons();
    window.cmdFF.click();
    std::vector<std::pair<std::string, bool>> expected = inOrder(false, true);
    for (const auto& c : inOrder(true, true))
        expected.push_back(c);
    EXPECT_EQ(changes, expected);
    // A form feed writes just "\f" followed by CRLF.
    EXPECT_EQ(dir.read("out.txt"), "\f\r\n");
    // nothing read yet: Print does nothing
    window.cmdPrint.click();
    EXPECT_EQ(dir.read("out.txt"), "\f\r\n");
}

TEST_F(ReportTest, CertificateOfTheKel20) {
    openAndInsert();
    ASSERT_FALSE(state.CalibrationCoefficientText.empty());
    window.cmdCertificate.click();  // Enter: No
    ASSERT_EQ(host.messages.size(), 1U);
    // Button 2, No, is the default, so the first click only asks and writes nothing.
    EXPECT_EQ(host.messages[0].defaultButton, 2);
    EXPECT_FALSE(dir.exists("CERT.TXT"));
    host.answers = {core::Answer::Yes};
    window.cmdCertificate.click();
    const std::string file = dir.read("CERT.TXT");
    // The explicit length of 31 keeps the NUL byte inside the expected prefix; without it the
    // literal would end at that byte.
    EXPECT_TRUE(
        file.starts_with(std::string("\x1b"
                                     "C\0\x04\r\n    TYPE  KEL-20     S/R\r\n",
                                     31)));
    // The serial line puts "26" in front of the window's serial text.
    EXPECT_NE(file.find("    SERIAL NUMBER : 26" + window.txtSerial.text() + "\r\n"),
              std::string::npos);
    EXPECT_FALSE(window.cmdDefine.enabled());
    EXPECT_TRUE(window.cmdPrint.enabled());
}

}  // namespace
}  // namespace kel20::testing
