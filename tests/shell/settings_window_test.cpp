/*
 * Tests the settings dialog that the main window's Settings menu opens. The fixture writes a
 * settings file naming port 3, printer Laser and certificate file cert.txt, writes a password
 * file, and then starts the shell. Each test stores a handler under "frmSettings" in the host's
 * modal table before clicking the menu, and that handler plays the operator. The tests then check
 * the dialog's texts, the key filter of the port box, what Save writes to TKV3_80.INI and to the
 * shared state, and how Cancel, factory mode, a failed write and a settings file that has vanished
 * are handled.
 */
#include "shell/settings_window.h"

#include <gtest/gtest.h>

#include "shell/main_window.h"
#include "tests/shell/shell_fixture.h"

namespace {

using shell::testing::ShellFixture;

class SettingsDialog : public ShellFixture {
  protected:
    void SetUp() override {
        // The file holds three CRLF-terminated lines: the port as "COM" followed by its digits,
        // the printer name and the certificate file name.
        writeSettings("COM3\r\nLaser\r\ncert.txt\r\n");
        writePassword();
    }
    shell::SettingsWindow& dialog() { return shell.settingsWindow(); }
    // Opens the dialog from the menu; `user` plays the operator's part.
    void openWith(std::function<void(shell::SettingsWindow&)> user) {
        // The handler must be stored before the click, because the host calls it while the dialog
        // is shown modally; it must also close the dialog itself.
        host.onModal["frmSettings"] = [user](core::Window& w) {
            user(static_cast<shell::SettingsWindow&>(w));
        };
        // The click returns only after the handler has run and the dialog is closed, so the checks
        // that follow see its results.
        shell.mainWindow().mnuSettings.click();
    }
};

TEST_F(SettingsDialog, ShowsTheFileAndItsFrames) {
    ASSERT_EQ(shell.start({}), shell::StartResult::Running);
    openWith([](shell::SettingsWindow& d) {
        EXPECT_EQ(d.caption(), "TKV-3/80 Settings");
        EXPECT_TRUE(d.centred());
        EXPECT_EQ(d.Frame1.caption(), "TKV-3 COM Port");
        EXPECT_EQ(d.Frame3.caption(), "Printer Name");
        EXPECT_EQ(d.Frame2.caption(), "Calibration Certificate");
        EXPECT_EQ(d.Label1.caption(), "File Name:");
        EXPECT_EQ(d.cmdSave.caption(), "&Save");
        EXPECT_EQ(d.cmdCancel.caption(), "&Cancel");
        EXPECT_TRUE(d.cmdCancel.enabled());
        // "COM3" from the file is shown without its "COM", as "3".
        EXPECT_EQ(d.txtCOMPort.text(), "3");
        EXPECT_EQ(d.txtCOMPort.maxLength(), 2);
        EXPECT_EQ(d.txtPrinterName.text(), "Laser");
        // the box tells the three forms of the setting
        for (const char* form : {"queue", "File:", "PDF:"})
            EXPECT_NE(d.txtPrinterName.hint().find(form), std::string::npos) << form;
        EXPECT_EQ(d.txtCalCertFile.text(), "cert.txt");
        d.cmdCancel.click();
    });
    // Cancel unloads the dialog instead of only hiding it.
    EXPECT_FALSE(dialog().loaded());
}

TEST_F(SettingsDialog, PortKeyFilterBeepsOnDiscardedKeys) {
    ASSERT_EQ(shell.start({}), shell::StartResult::Running);
    openWith([this](shell::SettingsWindow& d) {
        struct Key {
            int key;
            bool accepted;
        };
        // 8 and 127 are accepted together with digits and '.', while Enter (13) is refused like
        // letters and signs.
        const Key keys[] = {{'0', true},  {'9', true},  {'.', true},  {8, true},  {127, true},
                            {'a', false}, {'-', false}, {' ', false}, {13, false}};
        for (const auto& k : keys) {
            SCOPED_TRACE(k.key);
            const int beeps = host.beeps;
            // filterKey returns 0 for a discarded key, and each discarded key costs exactly one
            // beep.
            EXPECT_EQ(d.txtCOMPort.filterKey(k.key) != 0, k.accepted);
            EXPECT_EQ(host.beeps - beeps, k.accepted ? 0 : 1);
        }
        d.txtCOMPort.setText("");
        // Traced through "1x23": '1' is kept, 'x' is filtered out, '2' is kept and '3' is refused
        // by the limit of two characters.
        d.txtCOMPort.typeText("1x23");
        EXPECT_EQ(d.txtCOMPort.text(), "12");  // letter discarded, third digit refused
        d.cmdCancel.click();
    });
}

TEST_F(SettingsDialog, SaveWritesTheFileAndTheValuesWithoutReopeningThePort) {
    ASSERT_EQ(shell.start({}), shell::StartResult::Running);
    // Counted after start, so any reopening done by Save would show up as a difference.
    const int opens = port.opens;
    openWith([](shell::SettingsWindow& d) {
        d.txtCOMPort.setText("12");
        d.txtPrinterName.setText("File:/tmp/report.prn");
        d.cmdSave.click();
    });
    EXPECT_EQ(dir.read("TKV3_80.INI"), "COM12\r\nFile:/tmp/report.prn\r\ncert.txt\r\n");
    EXPECT_EQ(state.ComPort, 12);
    EXPECT_EQ(state.PrinterName, "File:/tmp/report.prn");
    EXPECT_EQ(state.CertFileName, "cert.txt");  // kept, though not shown in normal mode
    EXPECT_FALSE(dialog().loaded());
    // Save only records the new port number; the number is applied when Configure next reopens the
    // port.
    EXPECT_EQ(port.opens, opens);
}

TEST_F(SettingsDialog, EmptyPortIsSavedAsComAloneAndReadsBackAsOm) {
    ASSERT_EQ(shell.start({}), shell::StartResult::Running);
    openWith([](shell::SettingsWindow& d) {
        d.txtCOMPort.setText("");
        d.cmdSave.click();
    });
    // An empty box is written as "COM" alone, and ComPort becomes 0.
    EXPECT_EQ(dir.read("TKV3_80.INI"), "COM\r\nLaser\r\ncert.txt\r\n");
    EXPECT_EQ(state.ComPort, 0);
    std::string shown;
    openWith([&](shell::SettingsWindow& d) {
        shown = d.txtCOMPort.text();
        d.cmdCancel.click();
    });
    // Reading "COM" back shows "OM" in the box, while the state still holds port 0.
    EXPECT_EQ(shown, "OM");
    EXPECT_EQ(state.ComPort, 0);
}

TEST_F(SettingsDialog, CancelChangesNothing) {
    ASSERT_EQ(shell.start({}), shell::StartResult::Running);
    openWith([](shell::SettingsWindow& d) {
        d.txtCOMPort.setText("7");
        d.txtPrinterName.setText("Other");
        d.cmdCancel.click();
    });
    EXPECT_EQ(dir.read("TKV3_80.INI"), "COM3\r\nLaser\r\ncert.txt\r\n");
    EXPECT_EQ(state.ComPort, 3);
    EXPECT_EQ(state.PrinterName, "Laser");
}

TEST_F(SettingsDialog, FactoryModeEditsTheCertificateFileName) {
    // "TOLMA" as the first argument turns on factory mode, which makes the dialog taller and shows
    // the certificate frame.
    ASSERT_EQ(shell.start({"TOLMA"}), shell::StartResult::Running);
    openWith([](shell::SettingsWindow& d) {
        EXPECT_EQ(d.height(), 4500);
        EXPECT_TRUE(d.Frame2.visible());
        d.txtCalCertFile.setText("CERT2026.TXT");
        d.cmdSave.click();
    });
    EXPECT_EQ(dir.read("TKV3_80.INI"), "COM3\r\nLaser\r\nCERT2026.TXT\r\n");
    EXPECT_EQ(state.CertFileName, "CERT2026.TXT");
}

TEST_F(SettingsDialog, FailedSaveIsReportedAndTheDialogStaysOpen) {
    ASSERT_EQ(shell.start({}), shell::StartResult::Running);
    bool stillOpen = false;
    openWith([&](shell::SettingsWindow& d) {
        // the file's folder disappears under the dialog
        std::filesystem::remove_all(dir.path());
        d.txtCOMPort.setText("9");
        d.cmdSave.click();
        // Read before Cancel, to show that the failed Save left the dialog loaded.
        stillOpen = d.loaded();
        d.cmdCancel.click();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->title, "** ERROR **");
    EXPECT_EQ(lastMessage()->icon, core::Icon::Critical);
    // rfind(..., 0) == 0 tests for a prefix, because the message continues after the CR with text
    // that is not checked here.
    EXPECT_EQ(lastMessage()->text.rfind("Settings File TKV3_80.INI could not be saved.\r", 0), 0u);
    // A failed write leaves the state at its old value of 3.
    EXPECT_EQ(state.ComPort, 3);
}

TEST_F(SettingsDialog, FileGoneWhileRunningEndsTheProgramAfterTheDialog) {
    ASSERT_EQ(shell.start({}), shell::StartResult::Running);
    // The file is removed after a successful start, so the shell is running when the dialog finds
    // it missing.
    std::filesystem::remove(dir.file("TKV3_80.INI"));
    bool cancelEnabled = true;
    std::string shownPort = "?";
    openWith([&](shell::SettingsWindow& d) {
        cancelEnabled = d.cmdCancel.enabled();
        shownPort = d.txtCOMPort.text();  // a fresh dialog, not the last values
        d.txtCOMPort.setText("4");
        d.cmdSave.click();
    });
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(shownPort, "");
    // With a fresh dialog the printer and certificate boxes are empty, and they are written as
    // empty lines.
    EXPECT_EQ(dir.read("TKV3_80.INI"), "COM4\r\n\r\n\r\n");
    // After the forced save the program ends exactly once and the port is closed.
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(link.portOpen());
}

}  // namespace
