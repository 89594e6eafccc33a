// The two configuration windows driven by the keyboard alone, in the real program on the
// simulator: Tab walks the controls in the order they are seen, each option group is one Tab stop
// with the arrow keys inside, the text boxes answer the access keys of their labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/program.h"
#include "shell/main_window.h"
#include "shell/password_window.h"

namespace fs = std::filesystem;

namespace {

// Tab round the KEL-20/30 window from its serial number (Stand Alone, factory mode, serial
// unlocked): identity, counters, alarms, the option groups (one stop each, at the selected
// option), settings, buttons.
const std::vector<std::string> kKel2030Round = {
    "txtGM",         "txtWork",      "TxtID",
    "txtMemo",       "txtAl_0",      "txtDral",
    "txtTimerAl",    "chkDoseAlarm", "chkDoseRateAlarm",
    "optStandAlone", "optSv",        "OptState_0",
    "chkChirp_on",   "optChrp0",     "Check1",
    "Check2",        "Check3",       "chkButton",
    "chkAlarmAck",   "chkDoseClear", "chkBatterytest",
    "chkSwitch",     "chkChirp",     "chkDisplay",
    "ReadKEL",       "Okei",         "cmdResetDose",
    "cmdPrint",      "cmdFF",        "cmdCertificate",
    "cmdCalibrate",  "Cancel",
};

class KeyboardTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tkv-keys-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "TKV3_80.INI", std::ios::binary)
            << "COM1\r\nFile:report.txt\r\ncertificates.txt\r\n";
    }
    void TearDown() override {
        fs::remove_all(dir_);
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // The program in factory mode with the certificate button, a dosimeter of `family` read.
    std::unique_ptr<app::Program> startWith(sim::Family family) {
        app::Options o;
        o.simulate = true;
        o.simulatedFamily = family;
        o.shellArgs = {"TOLMA", "Y"};
        auto program = std::make_unique<app::Program>(o, dir_.string());
        EXPECT_TRUE(program->start());
        ui::QtHost& host = program->host();
        const double end = host.now() + 15;
        const core::CommandButton& read = family == sim::Family::Kel20
                                              ? program->config20().ReadKEL
                                              : program->config22().ReadKEL;
        while (!(program->state().DosimeterPresent && read.enabled()) && host.now() < end)
            host.processEvents(0.05);
        EXPECT_TRUE(program->state().DosimeterPresent);
        QWidget* frame = host.widget(program->shell().mainWindow());
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        return program;
    }

    static std::string focused() {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() : std::string("(none)");
    }

    // Presses a key on the focused widget and notes "KEY -> FOCUS".
    std::string press(Qt::Key key, const char* name, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        QApplication::processEvents();
        const std::string now = focused();
        walk_.push_back(std::string(name) + " -> " + now);
        reached_.insert(now);
        return now;
    }

    // Tab (or Shift+Tab) until the focus comes back to where it started; the names in order.
    std::vector<std::string> tabRound(Qt::Key key = Qt::Key_Tab) {
        const std::string start = focused();
        std::vector<std::string> seen;
        for (int i = 0; i < 80; ++i) {
            const std::string now = press(key, key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
            if (now == start)
                return seen;
            seen.push_back(now);
        }
        ADD_FAILURE() << "Tab never came back to " << start;
        return seen;
    }

    // Every control of the window that takes the focus and is usable now.
    static std::set<std::string> usable(QWidget* top) {
        std::set<std::string> names;
        for (QWidget* w : top->findChildren<QWidget*>()) {
            const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
                                 qobject_cast<QListWidget*>(w);
            if (control && w->isEnabled() && w->isVisible() && !w->objectName().isEmpty())
                names.insert(w->objectName().toStdString());
        }
        return names;
    }

    void printWalk(const std::string& title) {
        std::cout << "Keyboard walk, " << title << ":\n";
        for (const std::string& step : walk_)
            std::cout << "  " << step << "\n";
        walk_.clear();
    }

    fs::path dir_;
    std::vector<std::string> walk_;
    std::set<std::string> reached_;
};

TEST_F(KeyboardTest, TabArrowsAndAccessKeysReachEveryControlOfTheKel2030Window) {
    auto program = startWith(sim::Family::Kel2030);
    ui::QtHost& host = program->host();
    auto& w = program->config22();
    QWidget* top = host.widget(w);
    ASSERT_NE(top, nullptr);

    // The factory unlock of the serial number, typed on a button (the window previews keys).
    top->findChild<QWidget*>("Cancel")->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), "JUV");
    ASSERT_TRUE(w.txtSerial.enabled());

    // Access keys of the text boxes' labels.
    const std::vector<std::pair<Qt::Key, std::string>> keys = {
        {Qt::Key_V, "txtGM"},     {Qt::Key_I, "TxtID"},   {Qt::Key_M, "txtMemo"},
        {Qt::Key_1, "txtAl_0"},   {Qt::Key_S, "txtDral"}, {Qt::Key_T, "txtTimerAl"},
        {Qt::Key_N, "txtSerial"},
    };
    for (const auto& [key, box] : keys) {
        const std::string name = "Alt+" + QKeySequence(key).toString().toStdString();
        EXPECT_EQ(press(key, name.c_str(), Qt::AltModifier), box);
    }
    // Alt+2 belongs to the second dose alarm, hidden in Stand Alone mode: nothing moves.
    EXPECT_EQ(press(Qt::Key_2, "Alt+2", Qt::AltModifier), "txtSerial");
    printWalk("access keys (Stand Alone, factory mode, serial unlocked)");

    // Tab from the serial number round the window, in the order it is seen: identity, counters,
    // alarms, the option groups (one stop each, at the selected option), settings, buttons.
    const std::vector<std::string> round = tabRound();
    printWalk("Tab from txtSerial (Stand Alone)");
    EXPECT_EQ(round, kKel2030Round);
    // Shift+Tab goes back the same way.
    EXPECT_EQ(press(Qt::Key_Backtab, "Shift+Tab"), "Cancel");
    EXPECT_EQ(press(Qt::Key_Backtab, "Shift+Tab"), "cmdCalibrate");

    // Inside each group the arrow keys move and select, round the end.
    top->findChild<QWidget*>("OptState_0")->setFocus(Qt::TabFocusReason);
    for (const char* next : {"OptState_1", "OptState_2", "OptState_3", "OptState_0"})
        EXPECT_EQ(press(Qt::Key_Down, "Down"), next);
    EXPECT_EQ(press(Qt::Key_Up, "Up"), "OptState_3");
    EXPECT_TRUE(w.OptState_3.value());
    EXPECT_EQ(press(Qt::Key_Left, "Left"), "OptState_2");
    EXPECT_TRUE(w.OptState_2.value());
    top->findChild<QWidget*>("optChrp0")->setFocus(Qt::TabFocusReason);
    for (const char* next : {"optChrp1", "optChrp2", "optChrp3", "optChrp4", "optChrp0"})
        EXPECT_EQ(press(Qt::Key_Right, "Right"), next);
    top->findChild<QWidget*>("optSv")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(press(Qt::Key_Down, "Down"), "optR");
    EXPECT_EQ(w.lblUnit_0.caption(), "mR");  // a selection by key is a click
    EXPECT_EQ(press(Qt::Key_Up, "Up"), "optSv");
    // The group is now entered at its new selection.
    top->findChild<QWidget*>("OptState_2")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "chkChirp_on");
    EXPECT_EQ(press(Qt::Key_Backtab, "Shift+Tab"), "OptState_2");
    // Mode: System shows the second dose alarm, which Tab and Alt+2 then reach.
    top->findChild<QWidget*>("optStandAlone")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(press(Qt::Key_Down, "Down"), "optSystem");
    ASSERT_TRUE(w.optSystem.value());
    EXPECT_EQ(press(Qt::Key_2, "Alt+2", Qt::AltModifier), "txtAl_1");
    printWalk("arrows in the option groups, then System mode");

    top->findChild<QWidget*>("txtAl_0")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "txtAl_1");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "txtDral");
    printWalk("Tab in System mode");

    // Every control that can be used in either mode was reached by a key.
    std::set<std::string> missing;
    for (const std::string& name : usable(top)) {
        if (!reached_.count(name))
            missing.insert(name);
    }
    EXPECT_TRUE(missing.empty()) << "not reached: " << *missing.begin();
}

TEST_F(KeyboardTest, TabArrowsAndAccessKeysReachEveryControlOfTheKel20Window) {
    auto program = startWith(sim::Family::Kel20);
    ui::QtHost& host = program->host();
    auto& w = program->config20();
    QWidget* top = host.widget(w);
    ASSERT_NE(top, nullptr);
    const auto focusOn = [&](const char* name) {
        top->findChild<QWidget*>(name)->setFocus(Qt::TabFocusReason);
    };

    // Access keys: the serial number (open in factory mode); the coefficient and the test
    // result are shown only, so their keys do not move the focus.
    focusOn("Cancel");
    EXPECT_EQ(press(Qt::Key_N, "Alt+N", Qt::AltModifier), "txtSerial");
    EXPECT_EQ(press(Qt::Key_L, "Alt+L", Qt::AltModifier), "txtSerial");
    EXPECT_EQ(press(Qt::Key_U, "Alt+U", Qt::AltModifier), "txtSerial");
    printWalk("KEL-20, access keys (factory mode)");

    // Tab from the serial number round the window, in the order it is seen: the left column
    // (identity, default display, button functions), the alarms in the middle, units, chirp and
    // quick configuration on the right, then the buttons. Each option group is one stop, at its
    // selected option: 1 mSv, 100 µSv/h, Sv, Chirp / 0.1 µSv as the dosimeter was read.
    const std::vector<std::string> round = tabRound();
    printWalk("KEL-20, Tab from txtSerial (dosimeter read)");
    const std::vector<std::string> expected = {
        "Check1",       "Check2",       "chkButton",  "chkDoseClear", "chkBatterytest",
        "chkSwitch",    "chkChirp",     "chkDisplay", "chkDoseAlarm", "chkDoseRateAlarm",
        "Option4",      "Option11",     "optSv",      "chkChirp_on",  "optChrp1",
        "chkQuick_0",   "chkQuick_1",   "chkQuick_2", "chkQuick_3",   "ReadKEL",
        "Okei",         "cmdResetDose", "cmdPrint",   "cmdFF",        "cmdCertificate",
        "cmdCalibrate", "Cancel",
    };
    EXPECT_EQ(round, expected);
    EXPECT_EQ(press(Qt::Key_Backtab, "Shift+Tab"), "Cancel");
    EXPECT_EQ(press(Qt::Key_Backtab, "Shift+Tab"), "cmdCalibrate");

    // Space on a check box is its click, rules included.
    focusOn("chkDoseRateAlarm");
    ASSERT_TRUE(w.chkDoseAlarm.checked());
    EXPECT_EQ(press(Qt::Key_Space, "Space"), "chkDoseRateAlarm");
    EXPECT_TRUE(w.chkDoseRateAlarm.checked());
    EXPECT_FALSE(w.chkDoseAlarm.checked());

    // The arrows inside the alarm groups select, round the end; Custom shows its box and unit
    // list, which Tab then reaches before the next group.
    focusOn("Option4");
    for (const char* next :
         {"Option5", "Option6", "Option7", "Option8", "Option1", "Option2", "Option3", "Option4"}) {
        EXPECT_EQ(press(Qt::Key_Down, "Down"), next);
    }
    for (const char* next : {"Option3", "Option2", "Option1", "Option8"})
        EXPECT_EQ(press(Qt::Key_Up, "Up"), next);
    EXPECT_TRUE(w.Option8.value());
    EXPECT_TRUE(w.txtDoseAlarm.visible());
    EXPECT_EQ(press(Qt::Key_Right, "Right"), "Option1");
    EXPECT_FALSE(w.txtDoseAlarm.visible());  // a fixed level hides the custom box again
    EXPECT_EQ(press(Qt::Key_Left, "Left"), "Option8");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "txtDoseAlarm");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "listDA");
    EXPECT_EQ(w.listDA.listIndex(), 0);  // reaching the list chooses nothing
    EXPECT_EQ(press(Qt::Key_Down, "Down"), "listDA");
    EXPECT_EQ(w.listDA.listIndex(), 1);  // mSv
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "Option11");
    for (const char* next : {"Option12", "Option13", "Option14", "Option15", "Option16", "Option9",
                             "Option10", "Option11"}) {
        EXPECT_EQ(press(Qt::Key_Right, "Right"), next);
    }
    for (const char* next : {"Option10", "Option9", "Option16"})
        EXPECT_EQ(press(Qt::Key_Left, "Left"), next);
    EXPECT_TRUE(w.txtDoseRateAlarm.visible());
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "txtDoseRateAlarm");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "listDRA");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "optSv");
    EXPECT_EQ(press(Qt::Key_Backtab, "Shift+Tab"), "listDRA");
    EXPECT_EQ(press(Qt::Key_Backtab, "Shift+Tab"), "txtDoseRateAlarm");
    EXPECT_EQ(press(Qt::Key_Backtab, "Shift+Tab"), "Option16");  // entered at its selection

    // The units: an arrow is a click, the captions and lists follow.
    focusOn("optSv");
    EXPECT_EQ(press(Qt::Key_Down, "Down"), "optR");
    EXPECT_EQ(w.lblUnit.caption(), "mR");
    EXPECT_EQ(w.listDA.items().front(), "mR");
    EXPECT_EQ(press(Qt::Key_Up, "Up"), "optSv");
    EXPECT_EQ(w.lblUnit.caption(), "µSv");
    // The chirp rate, round the end.
    focusOn("optChrp1");
    for (const char* next : {"optChrp2", "optChrp3", "optChrp4", "optChrp0", "optChrp1"})
        EXPECT_EQ(press(Qt::Key_Right, "Right"), next);
    printWalk("KEL-20, Space, arrows in the option groups, custom levels");

    // The error legend, once shown by a click on "Errors:", is a stop in the left column.
    w.Label9.click();
    ASSERT_TRUE(w.lstErrors.visible());
    focusOn("txtSerial");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "lstErrors");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "Check1");
    EXPECT_FALSE(w.lstErrors.visible());  // and leaving it hides it

    // With the reader empty D&efine... comes back, between the quick types and the buttons.
    program->reader()->remove();
    const double end = host.now() + 5;
    while (!w.cmdDefine.enabled() && host.now() < end)
        host.processEvents(0.05);
    ASSERT_TRUE(w.cmdDefine.enabled());
    focusOn("chkQuick_3");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "cmdDefine");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "ReadKEL");
    printWalk("KEL-20, error legend shown, then reader empty");

    // Alt+F is the main window's File menu: the menu's access key comes first, FF is reached by
    // Tab (both captions stay as they are).
    focusOn("cmdPrint");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(menu->metaObject()->className(), "QMenu");
    menu->close();
    QApplication::processEvents();

    // Every control that can be used was reached by a key.
    std::set<std::string> missing;
    for (const std::string& name : usable(top)) {
        if (!reached_.count(name))
            missing.insert(name);
    }
    EXPECT_TRUE(missing.empty()) << "not reached: " << *missing.begin();
}

// With the log pane open under the child windows, Tab in a configuration window still goes round
// that window alone. The pane is entered with the mouse: a click in the list, then Tab to its
// buttons and on into the active window, whose round again leaves the pane out.
TEST_F(KeyboardTest, TheLogPaneStaysOutOfTheWindowsTabRoundAndTabsToItsButtons) {
    auto program = startWith(sim::Family::Kel2030);
    ui::QtHost& host = program->host();
    QWidget* top = host.widget(program->config22());
    QWidget* frame = host.widget(program->shell().mainWindow());
    QTest::mouseClick(frame->findChild<QLabel*>("lblLog"), Qt::LeftButton);
    QApplication::processEvents();
    auto* list = frame->findChild<QListWidget*>("lstLog");
    ASSERT_TRUE(list->isVisible());
    ASSERT_GT(list->count(), 0);  // the detection and the read

    top->findChild<QWidget*>("Cancel")->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), "JUV");  // the serial number unlocked
    EXPECT_EQ(press(Qt::Key_N, "Alt+N", Qt::AltModifier), "txtSerial");
    EXPECT_EQ(tabRound(), kKel2030Round);
    std::vector<std::string> back = tabRound(Qt::Key_Backtab);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, kKel2030Round);
    printWalk("Tab and Shift+Tab round the KEL-20/30 window, log pane open");

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(focused(), "lstLog");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "cmdLogSave");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "cmdLogClear");
    EXPECT_EQ(press(Qt::Key_Backtab, "Shift+Tab"), "cmdLogSave");
    EXPECT_EQ(press(Qt::Key_Backtab, "Shift+Tab"), "lstLog");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "cmdLogSave");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "cmdLogClear");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "txtSerial");  // on into the active window
    EXPECT_EQ(tabRound(), kKel2030Round);
    printWalk("the log pane by a click in its list");

    // closed again for the tests that follow
    QTest::mouseClick(frame->findChild<QLabel*>("lblLog"), Qt::LeftButton);
    EXPECT_FALSE(list->isVisible());
}

// Ctrl+L from a configuration window opens the log pane with the focus in its list, Tab goes on
// to its buttons; Ctrl+L again closes it and the focus is back where it was in the window. The
// pane's state is remembered each time, and the label's tool tip names the key.
TEST_F(KeyboardTest, CtrlLOpensTheLogPaneIntoItsListAndClosesItBackToTheWindow) {
    auto program = startWith(sim::Family::Kel2030);
    ui::QtHost& host = program->host();
    QWidget* frame = host.widget(program->shell().mainWindow());
    auto* list = frame->findChild<QListWidget*>("lstLog");
    ASSERT_FALSE(list->isVisible());
    EXPECT_EQ(frame->findChild<QLabel*>("lblLog")->toolTip(), "Show or hide the log (Ctrl+L)");
    const auto remembered = [&] { return host.preference(shell::MainWindow::kLogPanePreference); };

    host.widget(program->config22())->findChild<QWidget*>("Cancel")->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), "JUV");  // the serial number unlocked
    EXPECT_EQ(press(Qt::Key_N, "Alt+N", Qt::AltModifier), "txtSerial");
    const std::string serial = program->config22().txtSerial.text();
    EXPECT_EQ(press(Qt::Key_L, "Ctrl+L", Qt::ControlModifier), "lstLog");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(remembered(), "open");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "cmdLogSave");
    EXPECT_EQ(press(Qt::Key_Tab, "Tab"), "cmdLogClear");
    // from a button of the pane as well as from its list
    EXPECT_EQ(press(Qt::Key_L, "Ctrl+L", Qt::ControlModifier), "txtSerial");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(remembered(), "closed");
    EXPECT_EQ(program->config22().txtSerial.text(), serial);  // the key typed nothing there

    // open already, the focus in the window: the key moves into the pane and leaves it open
    QTest::mouseClick(frame->findChild<QLabel*>("lblLog"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(focused(), "txtSerial");
    EXPECT_EQ(press(Qt::Key_L, "Ctrl+L", Qt::ControlModifier), "lstLog");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(press(Qt::Key_L, "Ctrl+L", Qt::ControlModifier), "txtSerial");
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(remembered(), "closed");
    printWalk("the log pane by Ctrl+L");
}

// Plays the user's part in the modal dialog named `name` each time it comes up.
class Operator {
  public:
    Operator(QString name, std::function<void(QWidget*)> act)
        : name_(std::move(name)), act_(std::move(act)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Once the dialog is shown and active: the keys go where the focus is.
            QWidget* w = QApplication::activeModalWidget();
            if (w && w->objectName() == name_ && w != last_ && QApplication::activeWindow() == w &&
                QApplication::focusWidget()) {
                last_ = w;
                ++handled;
                act_(w);
            }
        });
        timer_.start();
    }
    int handled = 0;

  private:
    QString name_;
    std::function<void(QWidget*)> act_;
    QWidget* last_ = nullptr;
    QTimer timer_;
};

TEST_F(KeyboardTest, ChangePasswordTakesEnterAsOkAndEscapeAsCancel) {
    std::ofstream(dir_ / "TKV3_80P.INI", std::ios::binary) << "OLD\r\n";
    app::Options o;
    o.simulate = true;
    app::Program program(o, dir_.string());
    ASSERT_TRUE(program.start());
    const auto readFile = [&] {
        std::ifstream in(dir_ / "TKV3_80P.INI", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    // Escape in the box: the dialog closes, nothing changes.
    {
        Operator op("frmpassword", [](QWidget* d) {
            auto* current = d->findChild<QLineEdit*>("txtPassword");
            EXPECT_TRUE(current->hasFocus());
            QTest::keyClicks(current, "old");
            QTest::keyClick(current, Qt::Key_Escape);
        });
        program.shell().openChangePassword();
        EXPECT_EQ(op.handled, 1);
    }
    EXPECT_EQ(readFile(), "OLD\r\n");
    EXPECT_FALSE(program.shell().passwordWindow().loaded());

    // Enter in the boxes, and Enter on the OK button reached by Tab.
    std::vector<std::string> focus;
    {
        Operator op("frmpassword", [&](QWidget* d) {
            const auto focused = [&] {
                focus.push_back(QApplication::focusWidget()->objectName().toStdString());
            };
            QTest::keyClicks(QApplication::focusWidget(), "old");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            focused();
            QTest::keyClicks(QApplication::focusWidget(), "new");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focused();
            EXPECT_TRUE(d->findChild<QPushButton*>("cmdEnter")->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            focused();
            EXPECT_EQ(d->findChild<QLabel*>("lblNew")->text(), "Verify Password:");
            QTest::keyClicks(QApplication::focusWidget(), "new");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        program.shell().openChangePassword();
        EXPECT_EQ(op.handled, 1);
    }
    EXPECT_EQ(focus, (std::vector<std::string>{"txtNew", "cmdEnter", "txtNew"}));
    EXPECT_EQ(readFile(), "NEW\r\n");
    EXPECT_EQ(program.state().Password, "NEW");
}

}  // namespace
