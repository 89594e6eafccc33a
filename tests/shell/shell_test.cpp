/*
 * Tests the shell on the fake host: start-up from the settings, password and factory-key files;
 * the main window's menus, log pane and help; the INSERT DOSIMETER wait, which polls the scripted
 * reader and passes a detected family to the registry; and the password check. Every fixture
 * derives from ShellFixture, so each test starts in an empty temporary folder. Tests that need a
 * running shell write both files and call start first. Modal dialogs are driven by handlers stored
 * in host.onModal under the form's name before the call that shows them. Time moves only through
 * host.advance and host.post, so polling, timeouts and retry pauses happen at fixed moments.
 */
#include "shell/shell.h"

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

#include "core/version.h"
#include "shell/about_window.h"
#include "shell/check_password_window.h"
#include "shell/confirm_window.h"
#include "shell/found_window.h"
#include "shell/insert_window.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"
#include "tests/shell/shell_fixture.h"

namespace {

using shell::testing::ShellFixture;

// A linear search, used on the host's lists of shown or loaded window names.
bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// ---- start-up ----

class StartUp : public ShellFixture {};

TEST_F(StartUp, WithBothFilesLoadsSettingsPasswordAndWaitsForADosimeter) {
    writeSettings("COM3\r\nLaser\r\ncert.txt\r\n");
    writePassword("SECRET\r\n");
    EXPECT_EQ(shell.start({}), shell::StartResult::Running);
    EXPECT_EQ(state.ComPort, 3);
    EXPECT_EQ(state.PrinterName, "Laser");
    EXPECT_EQ(state.CertFileName, "cert.txt");
    EXPECT_EQ(state.Password, "SECRET");
    // Any password other than NONE leaves PasswordOK false until the check dialog accepts the
    // password.
    EXPECT_FALSE(state.PasswordOK);
    EXPECT_TRUE(host.messages.empty());
    // the settings dialog was loaded and unloaded without being shown
    EXPECT_FALSE(Contains(host.shownWindows, "frmSettings"));
    // The settings dialog was only loaded to read its values, so only the main and insert windows
    // remain loaded.
    EXPECT_EQ(host.loadedWindows, (std::vector<std::string>{"frmMain", "frmInsert"}));
    EXPECT_EQ(shell.mainWindow().caption(), "TKV-3/80 for Windows");
    // the port of the settings is open and the dialog's timer runs
    EXPECT_EQ(port.opens, 1);
    // The device path is one below the port number: COM3 gives /dev/ttyS2, and later port 5 gives
    // /dev/ttyS4.
    EXPECT_EQ(port.device, "/dev/ttyS2");
    EXPECT_TRUE(link.portOpen());
    EXPECT_TRUE(shell.insertWindow().Timer1.running());
    // The insert window polls for a dosimeter every 500 ms.
    EXPECT_EQ(shell.insertWindow().Timer1.interval(), 500);
}

TEST_F(StartUp, WithoutPasswordFileCreatesNoneAndAsksNothing) {
    writeSettings();
    EXPECT_EQ(shell.start({}), shell::StartResult::Running);
    EXPECT_EQ(state.Password, "NONE");
    EXPECT_TRUE(state.PasswordOK);
    EXPECT_EQ(dir.read("TKV3_80P.INI"), "NONE\r\n");
    EXPECT_TRUE(host.messages.empty());
    // PasswordOK is reset so that the check runs again; with the password NONE it returns true
    // without showing its dialog.
    state.PasswordOK = false;
    EXPECT_TRUE(shell.checkPassword());
    EXPECT_FALSE(Contains(host.shownWindows, "frmCheckPassword"));
}

TEST_F(StartUp, WithoutSettingsFileRunsTheSettingsDialogAndEnds) {
    bool cancelEnabled = true;
    host.onModal["frmSettings"] = [&](core::Window& w) {
        auto& s = static_cast<shell::SettingsWindow&>(w);
        cancelEnabled = s.cmdCancel.enabled();
        // typeText goes through the port box's key filter, while setText does not.
        s.txtCOMPort.typeText("2");
        s.txtPrinterName.setText("Office");
        s.cmdSave.click();
    };
    EXPECT_EQ(shell.start({}), shell::StartResult::Ended);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Settings File TKV3_80.INI not found.\rEnter Settings, Save and restart program.");
    EXPECT_EQ(host.messages[0].title, "** ERROR **");
    EXPECT_EQ(host.messages[0].icon, core::Icon::Critical);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_FALSE(cancelEnabled);
    // Outside factory mode the certificate line is written empty.
    EXPECT_EQ(dir.read("TKV3_80.INI"), "COM2\r\nOffice\r\n\r\n");
    // nothing after the settings run: no password file, no main window, no port
    EXPECT_FALSE(dir.exists("TKV3_80P.INI"));
    // The settings dialog is the only window shown, and none is left loaded, because start ends
    // right after it.
    EXPECT_EQ(host.shownWindows, std::vector<std::string>{"frmSettings"});
    EXPECT_TRUE(host.loadedWindows.empty());
    EXPECT_EQ(port.opens, 0);
}

TEST_F(StartUp, WithoutSettingsFileEndsAlsoWhenTheDialogIsClosedUnsaved) {
    // Closing the dialog without Save writes nothing, yet start still ends.
    host.onModal["frmSettings"] = [](core::Window& w) { w.unload(); };
    EXPECT_EQ(shell.start({}), shell::StartResult::Ended);
    EXPECT_FALSE(dir.exists("TKV3_80.INI"));
}

struct CommandLineCase {
    std::vector<std::string> args;
    bool factory;
    const char* tail;
    int settingsHeight;
};

TEST_F(StartUp, CommandLineSetsFactoryModeAndTail) {
    // Factory mode needs "TOLMA" in exactly this case at the start of the first argument. In these
    // cases the tail is the last character of the command line, so "TOLMAY" gives "Y" and "tolma"
    // gives "a".
    const CommandLineCase cases[] = {
        {{}, false, "", 3300},         {{"TOLMA", "certificate", "Y"}, true, "Y", 4500},
        {{"TOLMAY"}, true, "Y", 4500}, {{"tolma"}, false, "a", 3300},
        {{"TOLM"}, false, "M", 3300},
    };
    writeSettings();
    writePassword();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // start is called again on the same shell for each case, and every call sets the mode, the
        // tail and the dialog height afresh.
        shell.start(c.args);
        EXPECT_EQ(state.factoryMode(), c.factory);
        EXPECT_EQ(state.CmdLineTail, c.tail);
        EXPECT_EQ(shell.settingsWindow().height(), c.settingsHeight);
        EXPECT_EQ(shell.settingsWindow().Frame2.visible(), c.factory);
    }
}

TEST_F(StartUp, FactoryKeyComesFromItsOwnFileWhenPresent) {
    writeSettings();
    writePassword();
    // A key file replaces "TOLMA" with its own key, so "TOLMA" no longer enables factory mode.
    dir.write("TKV3_80K.INI", "ACME7\r\n");
    shell.start({"TOLMA"});
    EXPECT_FALSE(state.factoryMode());
    shell.start({"ACME7", "Y"});
    EXPECT_TRUE(state.factoryMode());
    EXPECT_EQ(dir.read("TKV3_80.INI"), "COM3\r\nLaser\r\ncert.txt\r\n");  // untouched
}

// ---- main window ----

class MainWindowTest : public ShellFixture {
  protected:
    void SetUp() override {
        writeSettings();
        writePassword();
        // ASSERT inside SetUp stops the test at once if the shell did not start.
        ASSERT_EQ(shell.start({}), shell::StartResult::Running);
    }
};

TEST_F(MainWindowTest, MenuTreeNamesCaptionsAndParents) {
    struct Item {
        const char* name;
        const char* caption;
        const char* parent;
    };
    const Item items[] = {
        {"mnuFile", "&File", ""},
        {"mnuExit", "E&xit", "mnuFile"},
        {"mnuManualmode", "&KEL-20/30", ""},
        {"mnuConfig", "Con&figure", "mnuManualmode"},
        {"mnuOptions", "&Options", ""},
        {"mnuSettings", "&Settings", "mnuOptions"},
        {"mnuPassword", "&Change Password", "mnuOptions"},
        {"mnuTrace", "Protocol &Trace...", "mnuOptions"},
        {"mnuHelp", "&Help", ""},
        {"mnuHelpContents", "&Contents", "mnuHelp"},
        {"mnuHelpSearch", "&Search for Help on...", "mnuHelp"},
        {"line1", "-", "mnuHelp"},
        {"mnuAbout", "&About TKV-3/80", "mnuHelp"},
    };
    std::vector<std::string> order;
    // controls() yields the controls in the order they were built, so filtering for menu items
    // gives the menu order.
    for (core::Control* c : shell.mainWindow().controls()) {
        if (dynamic_cast<core::MenuItem*>(c))
            order.push_back(c->name());
    }
    ASSERT_EQ(order.size(), std::size(items));
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(items[i].name);
        EXPECT_EQ(order[i], items[i].name);  // menus are built in this order
        auto* m = dynamic_cast<core::MenuItem*>(shell.mainWindow().find(items[i].name));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->caption(), items[i].caption);
        // Top-level menus have an empty parent.
        EXPECT_EQ(m->parent(), items[i].parent);
    }
}

TEST_F(MainWindowTest, ExitClosesThePortAndEndsTheProgram) {
    ASSERT_TRUE(link.portOpen());
    shell.mainWindow().mnuExit.click();
    EXPECT_FALSE(link.portOpen());
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(shell.insertWindow().loaded());
    // Exit also unloads the insert window and leaves no timer running.
    EXPECT_EQ(host.runningTimers(), 0);
}

TEST_F(MainWindowTest, ClosingTheMainWindowClosesThePortAndEndsTheProgram) {
    // Unloading the main window has the same effect as Exit.
    shell.mainWindow().unload();
    EXPECT_FALSE(link.portOpen());
    EXPECT_EQ(ended, 1);
}

// The log pane: closed at first, opened and closed by its label, remembered in the user's
// preferences (a main window made later opens as the last one was left).
TEST_F(MainWindowTest, LogPaneIsClosedUntilOpenedAndRemembered) {
    auto& main = shell.mainWindow();
    EXPECT_FALSE(main.logOpen());
    EXPECT_FALSE(main.fraLog.visible());
    EXPECT_EQ(main.lblLog.caption(), "Log ▸");
    // The pane's state is kept in the host's preferences, not in the working folder.
    EXPECT_TRUE(host.preferences.empty());
    main.lblLog.click();
    EXPECT_TRUE(main.fraLog.visible());
    EXPECT_EQ(main.lblLog.caption(), "Log ▾");
    EXPECT_EQ(host.preferences[shell::MainWindow::kLogPanePreference], "open");
    {
        // The inner scope destroys next before last is built, so last opens with the "closed"
        // state that next's click stored.
        shell::MainWindow next(host, link, session.eventLog());
        EXPECT_TRUE(next.logOpen());
        next.lblLog.click();
        EXPECT_FALSE(next.logOpen());
    }
    shell::MainWindow last(host, link, session.eventLog());
    EXPECT_FALSE(last.logOpen());
    EXPECT_EQ(host.preferences[shell::MainWindow::kLogPanePreference], "closed");
    // nothing of it in the working folder
    EXPECT_EQ(dir.read("TKV3_80.INI"), "COM3\r\nLaser\r\ncert.txt\r\n");
}

// The pane's height as stored in the user's settings: only a plain number of twips up to a
// screen's height is taken, anything else leaves the view its own height.
TEST(MainWindowLogHeight, StoredHeightIsTakenOnlyWhenPlausible) {
    // Only plain digits up to 28800 are taken. A leading space, a sign, trailing letters, an
    // exponent or an overflowing value gives 0.
    const std::pair<const char*, int> cases[] = {
        {"", 0},     {"2400", 2400}, {"28800", 28800}, {"28801", 0},        {"-300", 0},
        {"12ab", 0}, {" 2400", 0},   {"1e4", 0},       {"999999999999", 0},
    };
    for (const auto& [stored, twips] : cases)
        EXPECT_EQ(shell::MainWindow::LogHeightFromPreference(stored), twips) << stored;
}

TEST_F(MainWindowTest, LogPaneListsSavesAndClearsTheLog) {
    auto& main = shell.mainWindow();
    device::EventLog& log = session.eventLog();
    log.add("Dosimeter 12345 (KEL-22/32) read");
    // With DSR low, the insert window waits without writing to the port, so advancing time sends
    // nothing.
    port.dsrLine = false;  // "INSERT DOSIMETER" waits meanwhile
    host.advance(2.0);
    log.add("Write: 9 commands, verified");
    ASSERT_EQ(main.lstLog.items().size(), 2u);
    // Each list row is the LogLine of the entry at the same index.
    EXPECT_EQ(main.lstLog.items()[1], device::LogLine(log.entries()[1]));
    // LogLine puts eight characters in front of two spaces and the entry's text.
    EXPECT_EQ(main.lstLog.items()[1].substr(8), "  Write: 9 commands, verified");

    // cancelled: nothing written
    main.cmdLogSave.click();
    // With no file chosen, the dialog counts as cancelled; only its title is recorded.
    EXPECT_EQ(host.fileDialogs, std::vector<std::string>{"Save Log"});
    host.fileToWrite = dir.file("log.txt");
    // An existing file is replaced with the log, not appended to.
    dir.write("log.txt", "older log\n");
    main.cmdLogSave.click();
    const std::string saved = dir.read("log.txt");
    EXPECT_EQ(saved, log.text());
    // Each of the two entries ends with one newline.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 2);
    EXPECT_EQ(host.beeps, 0);
    EXPECT_TRUE(host.messages.empty());

    // a folder that does not exist: the beep and the reason
    host.fileToWrite = dir.file("nowhere/log.txt");
    main.cmdLogSave.click();
    EXPECT_EQ(host.beeps, 1);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->title, "** ERROR **");
    EXPECT_EQ(lastMessage()->icon, core::Icon::Critical);
    // Only the start of the message is compared; the reason follows it.
    EXPECT_EQ(lastMessage()->text.rfind(
                  "The log could not be saved to " + dir.file("nowhere/log.txt"), 0),
              0u);

    main.cmdLogClear.click();
    EXPECT_TRUE(main.lstLog.items().empty());
    EXPECT_TRUE(log.entries().empty());
    // Clear empties both the list and the session's log.
    EXPECT_EQ(dir.read("log.txt"), saved);  // a clear leaves the saved file alone
}

TEST_F(MainWindowTest, FailedLogSaveKeepsTheOldFile) {
    session.eventLog().add("new");
    // the file exists; its temporary neighbour's name is too long to be made
    const std::string name(250, 'l');
    dir.write(name, "old\n");
    host.fileToWrite = dir.file(name);
    shell.mainWindow().cmdLogSave.click();
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(dir.read(name), "old\n");
    // The three entries are the settings file, the password file and the old log.
    EXPECT_EQ(dir.entries(), 3);  // settings, password and the old log: no temporary left
}

TEST_F(MainWindowTest, AboutShowsItsTextsModally) {
    std::string description;
    host.onModal["frmAbout"] = [&](core::Window& w) {
        auto& a = static_cast<shell::AboutWindow&>(w);
        EXPECT_EQ(a.caption(), "About TKV-3/80");
        EXPECT_TRUE(a.centred());
        description = a.lblDescription.caption();
        EXPECT_EQ(a.lblVersion.caption(), "version 3.15");
        EXPECT_EQ(a.lblThisBuild.caption(),
                  "This build: tkv3-80 " + std::string(core::BuildVersion()));
        EXPECT_EQ(a.cmdOK.caption(), "&OK");
        a.cmdOK.click();
    };
    shell.mainWindow().mnuAbout.click();
    // The description is captured inside the handler and compared after the dialog has closed.
    EXPECT_EQ(description, "TKV-3/80 Dosimeter Configuration Software for KEL-20/30");
    EXPECT_FALSE(shell.aboutWindow().loaded());
}

TEST_F(MainWindowTest, HelpItemsOpenTheManualAtItsContents) {
    auto& main = shell.mainWindow();
    main.mnuHelpContents.click();
    main.mnuHelpSearch.click();
    // Unknown help command numbers are ignored, so only two help calls are recorded.
    main.help(3);  // no such command
    ASSERT_EQ(host.helpShown.size(), 2u);
    // Both items open index.html; only the search flag tells them apart.
    EXPECT_EQ(host.helpShown[0].page, "index.html");
    EXPECT_FALSE(host.helpShown[0].search);
    EXPECT_EQ(host.helpShown[1].page, "index.html");
    EXPECT_TRUE(host.helpShown[1].search);
    // the manual is no conversation: the reader and the windows are left alone
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(shell.insertWindow().loaded());
}

TEST_F(MainWindowTest, ConfirmAnswersYesOnlyByItsYesButton) {
    struct Case {
        const char* press;  // "Command1", "Command2" or nothing (closed another way)
        bool result;
    };
    const Case cases[] = {{"Command1", true}, {"Command2", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        // Preset to true, to show that every answer other than Yes resets the result to false.
        state.ConfirmResult = true;  // left over from an earlier question
        std::string question;
        host.onModal["frmConfirm"] = [&](core::Window& w) {
            auto& d = static_cast<shell::ConfirmWindow&>(w);
            question = d.lblConfirm.caption();
            // With an empty press the handler returns without a click; confirm still returns false
            // and unloads the dialog.
            if (std::string(c.press) == "Command1")
                d.Command1.click();
            if (std::string(c.press) == "Command2")
                d.Command2.click();
        };
        EXPECT_EQ(shell.confirm("Reset Dose and Max.Dose Rate?"), c.result);
        EXPECT_EQ(state.ConfirmResult, c.result);
        EXPECT_EQ(question, "Reset Dose and Max.Dose Rate?");
        EXPECT_FALSE(shell.confirmWindow().loaded());
    }
}

// ---- INSERT DOSIMETER ----

class InsertTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The fallback records the family flag in place of opening a configuration window.
        registry.setFallback(
            [this](device::Family family) { opened.push_back(device::FamilyFlagOf(family)); });
    }
    std::vector<int16_t> opened;
};

TEST_F(InsertTest, DetectsEachFamilyAndHandsItOn) {
    struct Case {
        const char* id;
        int16_t family;
    };
    const Case cases[] = {{"R_A0052x3.10", 1}, {"R_A0050x1.02", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        opened.clear();
        // Configure reopens the port and restarts the timer; scriptDetection then answers the
        // first poll.
        shell.mainWindow().mnuConfig.click();
        scriptDetection(c.id);
        // A single 500 ms tick is enough for the whole exchange.
        host.advance(0.5);
        EXPECT_TRUE(port.finished()) << port.pending();
        EXPECT_EQ(opened, std::vector<int16_t>{c.family});
        EXPECT_EQ(state.FamilyFlag, c.family);
        EXPECT_FALSE(shell.insertWindow().loaded());
        EXPECT_FALSE(shell.insertWindow().Timer1.running());
        // the status boxes show the last frame sent and the last reply received
        EXPECT_EQ(shell.mainWindow().picStatusbar1.text(), comm::Frame("R_A"));
        // The second box shows the reply with a leading "#".
        EXPECT_EQ(shell.mainWindow().picStatusbar2.text(), std::string("#") + c.id);
    }
}

TEST_F(InsertTest, WaitsWhileNoDosimeterIsIn) {
    // With DSR low, the timer keeps running, but nothing is written to the reader.
    port.dsrLine = false;
    host.advance(5.0);
    EXPECT_TRUE(port.written.empty());
    EXPECT_TRUE(shell.insertWindow().loaded());
    EXPECT_TRUE(shell.insertWindow().Timer1.running());
    EXPECT_TRUE(opened.empty());

    port.dsrLine = true;
    // Once DSR is back, the next tick detects the dosimeter.
    scriptDetection("R_A0052");
    host.advance(0.5);
    EXPECT_EQ(opened, std::vector<int16_t>{1});
}

TEST_F(InsertTest, OneDetectionAtATime) {
    // The identification times out once; the retry pause lets timer ticks run meanwhile.
    port.expect("&\r").reply("!\r");
    // This identification gets no reply, so it times out and is sent again after a pause.
    port.expect(comm::Frame("R_A") + "\r");
    port.expect(comm::Frame("R_A") + "\r").reply(comm::testing::DataLine("R_A0050"));
    port.expect("!\r");
    host.advance(0.5);
    EXPECT_TRUE(port.finished()) << port.pending();
    // Ticks that fall inside the retry pause do not start a second poll.
    EXPECT_EQ(std::count(port.written.begin(), port.written.end(), "&\r"), 1);
    EXPECT_EQ(opened, std::vector<int16_t>{0});
}

TEST_F(InsertTest, CancelDuringADetectionOpensNothing) {
    port.expect("&\r").reply("!\r");
    port.expect(comm::Frame("R_A") + "\r");
    port.expect(comm::Frame("R_A") + "\r").reply(comm::testing::DataLine("R_A0050"));
    port.expect("!\r");
    // At 2.7 s the click lands inside the retry pause. The scripted reply is still consumed, but
    // no family is opened.
    host.post(2.7, [this] { shell.insertWindow().Command1.click(); });  // inside the retry pause
    host.advance(0.5);
    EXPECT_TRUE(port.finished()) << port.pending();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(shell.insertWindow().loaded());
}

// A reader that holds DSR and never answers: each detection takes ten seconds without input
// (five reads), and a second passes with the windows taking input before the next one.
class SilentReaderTest : public InsertTest {
  protected:
    // The link reports the poll to observers as "&" without its CR, and each report stores the
    // time a detection began.
    struct Polls : comm::LinkObserver {
        explicit Polls(core::FakeHost& h) : host(h) {}
        void wrote(const std::string& data) override {
            if (data == "&")
                at.push_back(host.now());
        }
        core::FakeHost& host;
        std::vector<double> at;  // when each detection began
    };
    void SetUp() override {
        InsertTest::SetUp();
        link.addObserver(&polls);
    }
    // Detached before polls is destroyed, so the link keeps no reference to a dead observer.
    void TearDown() override { link.removeObserver(&polls); }
    void scriptSilentDetection() {
        // One poll and four "?" make up the five reads that get no answer.
        port.expect("&\r");
        for (int i = 0; i < 4; ++i)
            port.expect("?\r");
    }
    Polls polls{host};
};

TEST_F(SilentReaderTest, DetectionsAreASecondApart) {
    scriptSilentDetection();
    scriptSilentDetection();
    // 21 s holds two ten-second detections and the pause between them, but not a third detection.
    host.advance(21.0);  // two detections and the second between them, not a third
    EXPECT_TRUE(port.finished()) << port.pending();
    ASSERT_EQ(polls.at.size(), 2u);
    // The gap between the end of the first detection and the start of the second must be at least
    // 1.0 s and below 1.6 s.
    EXPECT_GE(polls.at[1] - (polls.at[0] + 10.0), 1.0);
    EXPECT_LT(polls.at[1] - (polls.at[0] + 10.0), 1.6);
}

TEST_F(SilentReaderTest, CancelBetweenDetectionsIsTakenAtOnce) {
    scriptSilentDetection();
    host.advance(1.0);
    ASSERT_EQ(polls.at.size(), 1u);
    // half a second after the first detection ended
    host.post(polls.at[0] + 10.5 - host.now(), [this] { shell.insertWindow().Command1.click(); });
    host.advance(20.0);
    EXPECT_FALSE(shell.insertWindow().loaded());
    // The click during the pause prevents a second detection.
    EXPECT_EQ(polls.at.size(), 1u);
    EXPECT_TRUE(port.finished()) << port.pending();
}

TEST_F(InsertTest, CancelStopsWaiting) {
    shell.insertWindow().Command1.click();
    EXPECT_FALSE(shell.insertWindow().loaded());
    // Cancel stops the timer as well as unloading the window.
    EXPECT_EQ(host.runningTimers(), 0);
    host.advance(2.0);
    EXPECT_TRUE(port.written.empty());
}

TEST_F(InsertTest, ConfigureReopensThePortWithTheCurrentSetting) {
    scriptDetection("R_A0052");
    host.advance(0.5);
    ASSERT_EQ(opened.size(), 1u);
    // Set directly, as a saved Settings change would do, without reopening the port.
    state.ComPort = 5;  // saved in the settings meanwhile
    shell.mainWindow().mnuConfig.click();
    EXPECT_EQ(port.opens, 2);
    // Port 5 gives /dev/ttyS4, and opening again brings the count to 2.
    EXPECT_EQ(port.device, "/dev/ttyS4");
    EXPECT_TRUE(shell.insertWindow().Timer1.running());
}

TEST_F(InsertTest, WithoutConfigurationWindowsAPlainWindowNamesTheFamily) {
    shell.insertWindow().Command1.click();
    device::Registry none;
    // With an empty registry, the shell has no configuration window for the family and shows its
    // found window instead.
    shell::Shell plain(host, session, none, dir.path());
    plain.openInsert();
    scriptDetection("R_A0050");
    host.advance(0.5);
    EXPECT_TRUE(plain.foundWindow().loaded());
    EXPECT_EQ(plain.foundWindow().lblFamily.caption(), "KEL-20 dosimeter (family 0)");
    plain.foundWindow().cmdClose.click();
    // Closing the found window closes the port.
    EXPECT_FALSE(link.portOpen());  // closing it closes the port, as a configuration window does
}

// ---- password check ----

class CheckPassword : public MainWindowTest {};

TEST_F(CheckPassword, WrongThenRightPassword) {
    state.Password = "ABC";
    std::vector<bool> okAfterEach;
    host.onModal["frmCheckPassword"] = [&](core::Window& w) {
        auto& d = static_cast<shell::CheckPasswordWindow&>(w);
        EXPECT_FALSE(d.cmdOK.visible());
        EXPECT_EQ(d.txtCheckPassword.passwordChar(), '*');
        // Typed letters are turned to capitals key by key, and CR submits; the wrong try stores
        // PasswordOK as false and keeps the dialog open.
        d.txtCheckPassword.typeText("abd\r");
        okAfterEach.push_back(state.PasswordOK);
        EXPECT_EQ(d.txtCheckPassword.text(), "");  // cleared for another try
        EXPECT_TRUE(d.loaded());
        d.txtCheckPassword.typeText("abc\r");
    };
    EXPECT_TRUE(shell.checkPassword());
    // Only the wrong try is recorded, because the right one closes the dialog.
    EXPECT_EQ(okAfterEach, std::vector<bool>{false});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Illegal Password");
    EXPECT_EQ(host.messages[0].title, "** ERROR **");
    EXPECT_EQ(host.messages[0].icon, core::Icon::Critical);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_FALSE(shell.checkPasswordWindow().loaded());
}

TEST_F(CheckPassword, CancelOrClosingGivesFalse) {
    state.Password = "ABC";
    state.PasswordOK = true;
    host.onModal["frmCheckPassword"] = [](core::Window& w) {
        static_cast<shell::CheckPasswordWindow&>(w).cmdCancel.click();
    };
    EXPECT_FALSE(shell.checkPassword());
    state.PasswordOK = true;
    host.onModal["frmCheckPassword"] = [](core::Window& w) { w.unload(); };
    EXPECT_FALSE(shell.checkPassword());
}

TEST_F(CheckPassword, EleventhCharacterIsRefused) {
    state.Password = "ABCDEFGHIJ";
    host.onModal["frmCheckPassword"] = [](core::Window& w) {
        auto& d = static_cast<shell::CheckPasswordWindow&>(w);
        // The eleventh key is refused, and the first ten are shown as capitals.
        d.txtCheckPassword.typeText("abcdefghijk");
        EXPECT_EQ(d.txtCheckPassword.text(), "ABCDEFGHIJ");
        d.txtCheckPassword.typeKey('\r');
    };
    EXPECT_TRUE(shell.checkPassword());
}

TEST_F(CheckPassword, PastedTextIsNotConverted) {
    state.Password = "ABC";
    host.onModal["frmCheckPassword"] = [](core::Window& w) {
        auto& d = static_cast<shell::CheckPasswordWindow&>(w);
        // setText skips the key conversion, so "abc" does not match "ABC"; the one error message
        // is followed by Cancel.
        d.txtCheckPassword.setText("abc");
        d.txtCheckPassword.typeKey('\r');
        d.cmdCancel.click();
    };
    EXPECT_FALSE(shell.checkPassword());
    EXPECT_EQ(host.messages.size(), 1u);
}

}  // namespace
