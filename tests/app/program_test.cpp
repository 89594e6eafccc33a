/*
 * Runs the whole application, app::Program, in simulation inside a temporary working folder, and
 * drives its Qt widgets the way an operator would. Two tests build every window directly on a
 * FakeHost. They check that each control is bound to a widget of its name and that each layout
 * table places only controls or panels that exist. The other tests start a Program and answer its
 * modal dialogs through an Operator, whose timer acts on the active modal widget. They then check
 * the files written to the folder, the shared state and the widgets. TearDown turns the
 * application's loop once, so that a program that has ended does not cut short the next test's
 * loops.
 */
#include "app/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include "calibration/calib_msg_window.h"
#include "calibration/calibrate_window.h"
#include "core/fake_host.h"
#include "kel20/config20_window.h"
#include "kel20/def_config_window.h"
#include "kel2030/preset_window.h"
#include "shell/about_window.h"
#include "shell/insert_window.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"
#include "ui/layout.h"
#include "ui/window_view.h"

namespace fs = std::filesystem;

namespace {

// A working directory of the test's own.
class TempDir {
  public:
    // The folder name is built from the process id and a counter that goes up on each
    // construction, so two TempDirs in one process never share a folder. Anything left under that
    // name by an earlier run is removed before the folder is created.
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("tkv-app-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Deletes the folder with everything the test wrote into it.
    ~TempDir() { fs::remove_all(path_); }
    std::string str() const { return path_.string(); }
    void write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps the '\r\n' line ends exactly as given, since the tests compare the
        // settings files byte for byte.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    // Returns the whole file as bytes. A missing file reads as an empty string.
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

  private:
    static inline int count_ = 0;
    fs::path path_;
};

// A complete settings file: port, printer and certificate file, one per line with '\r\n' ends. The
// log pane test compares the file against it at the end to show it was not rewritten.
constexpr const char* kSettings = "COM1\r\nFile:report.txt\r\ncertificates.txt\r\n";

// Options for a simulated run. With no family, the tests insert a dosimeter with a panel button.
// With a family, they only wait until a dosimeter is present.
app::Options simulating(std::optional<sim::Family> family, std::vector<std::string> args = {}) {
    app::Options o;
    o.simulate = true;
    o.simulatedFamily = family;
    o.shellArgs = std::move(args);
    return o;
}

// Runs events until `done` or `seconds` of real time have passed.
bool waitFor(ui::QtHost& host, const std::function<bool()>& done, double seconds = 5.0) {
    // Processes events in 0.05 s slices on the host's clock, so timers and deferred work run while
    // the test waits. The result is whatever the last call to done() returns, so a condition that
    // becomes true on the final turn still counts.
    const double end = host.now() + seconds;
    while (!done() && host.now() < end)
        host.processEvents(0.05);
    return done();
}

// Plays the user's part in whatever modal window comes up, until told to stop.
class Operator {
  public:
    // The 10 ms timer also fires inside the nested loop of a modal dialog, which is how it reaches
    // dialogs that block the test's own call. act_ returns true when it dealt with the window, and
    // each such tick is counted.
    explicit Operator(std::function<bool(QWidget*)> act) : act_(std::move(act)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget(); w && act_(w))
                ++handled;
        });
        timer_.start();
    }
    // How many times act_ claimed a window. The tests use it to count the dialogs that came up.
    int handled = 0;

  private:
    std::function<bool(QWidget*)> act_;
    QTimer timer_;
};

// The caption a control shows, as its widget must show it.
std::optional<std::string> captionOf(const core::Control* c) {
    // Returns the caption only for the control types that carry one. Any other type gives nullopt,
    // and its caption is not checked.
    if (auto* l = dynamic_cast<const core::Label*>(c))
        return l->caption();
    if (auto* b = dynamic_cast<const core::CommandButton*>(c))
        return b->caption();
    if (auto* k = dynamic_cast<const core::CheckBox*>(c))
        return k->caption();
    if (auto* o = dynamic_cast<const core::OptionButton*>(c))
        return o->caption();
    if (auto* m = dynamic_cast<const core::MenuItem*>(c))
        return m->caption();
    return std::nullopt;
}

// Reads the text a Qt object shows: the title for menus and group boxes, and the text for labels,
// buttons and actions. Any other type gives an empty string, which will not match a non-empty
// caption.
std::string shownCaption(QObject* o) {
    if (auto* m = qobject_cast<QMenu*>(o))
        return m->title().toStdString();
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return g->title().toStdString();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text().toStdString();
    if (auto* a = qobject_cast<QAction*>(o))
        return a->text().toStdString();
    return {};
}

// Every control of the window has a widget (or action) of its name showing its caption.
void expectBound(core::Window& w) {
    // The view is built from the window's own layout table, with no parent. Timers are skipped and
    // never looked up. A caption of '-' is not compared.
    ui::WindowView view(w, ui::findLayout(w.name()), nullptr);
    for (const core::Control* c : w.controls()) {
        if (dynamic_cast<const core::Timer*>(c))
            continue;
        QObject* o = view.topLevel()->findChild<QObject*>(QString::fromStdString(c->name()));
        // Being an ASSERT in a void function, this ends the check of this window at the first
        // unbound control, before the caption check would use a null object.
        ASSERT_NE(o, nullptr) << w.name() << "." << c->name();
        const std::optional<std::string> caption = captionOf(c);
        if (caption && *caption != "-") {
            EXPECT_EQ(shownCaption(o), *caption) << w.name() << "." << c->name();
        }
    }
}

// Gives each test its own TempDir to use as the program's working folder.
class ProgramTest : public testing::Test {
  protected:
    // A program that ended has told every later event loop to return at once; a full turn of
    // the application's own loop clears that for the next test.
    void TearDown() override {
        // The zero-delay timer quits the loop as soon as exec starts, so exec returns after one
        // full turn.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    TempDir dir;
};

// Builds every kind of window directly on a FakeHost. The Link is given a function that returns
// nullptr for any name, and no Program is started. Each preset number from 1 to kPresetCount gets
// its own PresetWindow.
TEST_F(ProgramTest, EveryWindowOfTheProgramIsBoundByControlName) {
    core::FakeHost fake;
    core::SharedState state;
    comm::Link link(fake, state, [](const std::string&) { return nullptr; });
    device::Session session(fake, state, link);
    device::Registry registry;
    shell::Shell shell(fake, session, registry, dir.str());
    for (core::Window* w : shell.windows())
        expectBound(*w);
    auto reader = std::make_shared<sim::Reader>(fake.clock(), sim::Timing::Instant());
    app::SimPanel panel(fake, reader);
    expectBound(panel);
    kel2030::Driver driver;
    kel2030::Config22Window config22(fake, session, driver, registry,
                                     shell.mainWindow().picStatusbar1,
                                     shell.mainWindow().picStatusbar2);
    expectBound(config22);
    for (int n = 1; n <= kel2030::kPresetCount; ++n) {
        kel2030::PresetWindow preset(fake, state, config22, n, dir.str());
        expectBound(preset);
    }
    kel20::DefConfigWindow defConfig(fake, state, dir.str());
    expectBound(defConfig);
    kel20::Driver driver20;
    kel20::Config20Window config20(fake, session, driver20, registry,
                                   shell.mainWindow().picStatusbar1,
                                   shell.mainWindow().picStatusbar2, dir.str());
    expectBound(config20);
    calibration::CalibrateWindow calibrate(fake, state);
    expectBound(calibrate);
    calibration::CalibMsgWindow calibMsg(fake, [] { return true; });
    expectBound(calibMsg);
}

// Matches each layout table to a window by name and checks three things. No name is placed twice.
// A name that is not a control of the window serves as the container of some place. Each container
// is either a Frame control or such a panel, and is itself placed.
TEST_F(ProgramTest, EveryLayoutTableNamesControlsOfItsWindow) {
    core::FakeHost fake;
    core::SharedState state;
    comm::Link link(fake, state, [](const std::string&) { return nullptr; });
    device::Session session(fake, state, link);
    device::Registry registry;
    shell::Shell shell(fake, session, registry, dir.str());
    auto reader = std::make_shared<sim::Reader>(fake.clock(), sim::Timing::Instant());
    app::SimPanel panel(fake, reader);
    kel2030::Driver driver;
    kel2030::Config22Window config22(fake, session, driver, registry,
                                     shell.mainWindow().picStatusbar1,
                                     shell.mainWindow().picStatusbar2);
    calibration::CalibrateWindow calibrate(fake, state);
    calibration::CalibMsgWindow calibMsg(fake, [] { return true; });
    std::vector<core::Window*> windows = shell.windows();
    windows.push_back(&panel);
    windows.push_back(&config22);
    // The presets are held by unique_ptr, so the raw pointers stored in windows stay valid while
    // this vector grows.
    std::vector<std::unique_ptr<kel2030::PresetWindow>> presets;
    for (int n = 1; n <= kel2030::kPresetCount; ++n) {
        presets.push_back(
            std::make_unique<kel2030::PresetWindow>(fake, state, config22, n, dir.str()));
        windows.push_back(presets.back().get());
    }
    kel20::DefConfigWindow defConfig(fake, state, dir.str());
    windows.push_back(&defConfig);
    kel20::Driver driver20;
    kel20::Config20Window config20(fake, session, driver20, registry,
                                   shell.mainWindow().picStatusbar1,
                                   shell.mainWindow().picStatusbar2, dir.str());
    windows.push_back(&config20);
    windows.push_back(&calibrate);
    windows.push_back(&calibMsg);

    for (const ui::Layout& layout : ui::allLayouts()) {
        core::Window* w = nullptr;
        // If several windows share the name, the last match wins. The ASSERT below ends the test
        // when a table names no window at all.
        for (core::Window* candidate : windows) {
            if (candidate->name() == layout.window)
                w = candidate;
        }
        ASSERT_NE(w, nullptr) << "no window " << layout.window;
        std::set<std::string_view> placed, containers;
        for (const ui::Place& p : layout.places) {
            EXPECT_TRUE(placed.insert(p.name).second)
                << layout.window << ": " << p.name << " twice";
            if (!p.in.empty())
                containers.insert(p.in);
        }
        for (const ui::Place& p : layout.places) {
            const core::Control* c = w->find(std::string(p.name));
            // A name that is no control is a panel: it holds others and is placed itself.
            if (!c) {
                EXPECT_TRUE(containers.count(p.name)) << layout.window << ": " << p.name;
            }
        }
        for (std::string_view in : containers) {
            const core::Control* c = w->find(std::string(in));
            EXPECT_TRUE(!c || dynamic_cast<const core::Frame*>(c))
                << layout.window << ": " << in << " holds controls but is no frame";
            EXPECT_TRUE(placed.count(in)) << layout.window << ": " << in << " is never placed";
        }
    }
}

// A full start with no simulated family. The main window, INSERT DOSIMETER and the simulator panel
// come up, and the test then takes one dosimeter through detection, reading, a quick configuration
// and Exit.
TEST_F(ProgramTest, StartsWithTheMainWindowAndInsertDosimeterThenOpensTheKel2030Window) {
    dir.write("TKV3_80.INI", kSettings);
    app::Program program(simulating(std::nullopt), dir.str());
    ASSERT_TRUE(program.start());
    ui::QtHost& host = program.host();
    auto* frame = qobject_cast<QMainWindow*>(host.widget(program.shell().mainWindow()));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), "TKV-3/80 for Windows");
    // Starting without a password file writes TKV3_80P.INI holding NONE.
    EXPECT_EQ(dir.read("TKV3_80P.INI"), "NONE\r\n");

    core::Window& insert = program.shell().insertWindow();
    ASSERT_TRUE(waitFor(host, [&] {
        auto* sub = qobject_cast<QMdiSubWindow*>(host.widget(insert));
        return sub && sub->isVisible();
    }));
    EXPECT_EQ(host.widget(insert)->windowTitle(), "INSERT DOSIMETER");
    ASSERT_NE(program.panel(), nullptr);
    EXPECT_TRUE(host.widget(*program.panel())->isVisible());

    // The quick configuration file does not exist until a configuration window opens.
    EXPECT_FALSE(fs::exists(fs::path(dir.str()) / "TKV3_80.STG"));

    // The operator puts a KEL-22/32 into the reader: the detection runs on the real line timing.
    QTest::mouseClick(host.widget(*program.panel())->findChild<QPushButton*>("cmdInsert_2"),
                      Qt::LeftButton);
    // The insert window unloads once detection has finished. FamilyFlag 1 goes with the KEL-22/32
    // inserted here, and the second status bar shows the reader's reply.
    ASSERT_TRUE(waitFor(host, [&] { return !insert.loaded(); }));
    EXPECT_EQ(program.state().FamilyFlag, 1);
    auto* reply = frame->findChild<QLabel*>("picStatusbar2");
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->text().left(4), "#R_A");
    // The KEL-20/30 window opens and reads the dosimeter into its widgets.
    core::Window& config = program.config22();
    ASSERT_TRUE(waitFor(
        host, [&] { return program.state().DosimeterPresent; }, 10.0));
    EXPECT_EQ(host.mdiArea()->activeSubWindow(), host.widget(config));
    auto* serial = host.widget(config)->findChild<QLineEdit*>("txtSerial");
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->text().toStdString(), std::to_string(program.reader()->dosimeter()->serial));
    EXPECT_TRUE(host.widget(config)->findChild<QRadioButton*>("optSystem")->isChecked());
    // The window has created the quick configuration file, empty.
    ASSERT_TRUE(fs::exists(fs::path(dir.str()) / "TKV3_80.STG"));
    EXPECT_EQ(fs::file_size(fs::path(dir.str()) / "TKV3_80.STG"), 0u);

    // Quick > Configuration 2 shows "Default Settings 2" modally; SET puts its values in.
    dir.write("set2.txt", std::string(" 1 \r\n") + "True\r\nFalse\r\nFalse\r\nFalse\r\nFalse\r\n" +
                              " 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n" +
                              " 1 \r\n 0 \r\n 0 \r\nTrue\r\nFalse\r\nTrue\r\nFalse\r\n" +
                              " 0 \r\n 0 \r\n777\r\n888\r\n00:00:00\r\n5\r\nDesk\r\n");
    std::string shown;
    // The Operator must exist before the trigger, because trigger() returns only after the modal
    // dialog has closed. Command2 is the button clicked as SET.
    Operator op([&](QWidget* w) {
        if (w->objectName() != "frmDefSet2")
            return false;
        shown = w->windowTitle().toStdString() + " / " +
                w->findChild<QLineEdit*>("txtDesc")->text().toStdString();
        QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
        return true;
    });
    host.widget(config)->findChild<QAction*>("Conf2")->trigger();
    EXPECT_EQ(shown, "Default Settings 2 / Desk");
    EXPECT_EQ(host.widget(config)->findChild<QLineEdit*>("txtAl_0")->text().toStdString(), "777");

    // Exit from the menu ends the program.
    frame->findChild<QAction*>("mnuExit")->trigger();
    // Exit unloads the main window before trigger() returns.
    EXPECT_FALSE(program.shell().mainWindow().loaded());
}

// The log pane under the child-window area: closed at the first start, opened by its label in
// the status row, and open again at the next start at the height the operator dragged it to
// (the user's settings, kept apart from the working folder). A stored height is kept within
// the window: never taller than half of it, never so low that the list goes.
TEST_F(ProgramTest, TheLogPaneOpensByItsLabelAndStaysOpenAtTheNextStart) {
    dir.write("TKV3_80.INI", kSettings);
    // Looks up the status label, the pane's group box and its list by name each time, since every
    // Program builds its own widgets.
    const auto parts = [](ui::QtHost& host, core::Window& main) {
        QWidget* frame = host.widget(main);
        return std::make_tuple(frame->findChild<QLabel*>("lblLog"),
                               frame->findChild<QGroupBox*>("fraLog"),
                               frame->findChild<QListWidget*>("lstLog"));
    };
    // The pane's edge (the splitter's handle) dragged by `dy` pixels, as the operator does.
    const auto drag = [](QSplitter* split, int dy) {
        // Handle 1 is the edge between the child-window area and the pane. Press, moves and
        // release go to the handle's centre shifted by y, in both local and global coordinates. A
        // move halfway comes before the final one, so the splitter sees motion before the release.
        QWidget* handle = split->handle(1);
        const QPoint at = handle->rect().center();
        const QPoint origin = handle->mapToGlobal(QPoint(0, 0));  // where the drag began
        const auto send = [&](QEvent::Type type, int y, Qt::MouseButtons buttons) {
            const QPoint global = origin + at + QPoint(0, y);
            QMouseEvent e(type, handle->mapFromGlobal(global), global, Qt::LeftButton, buttons, {});
            QApplication::sendEvent(handle, &e);
        };
        send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
        send(QEvent::MouseMove, dy / 2, Qt::LeftButton);
        send(QEvent::MouseMove, dy, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, dy, Qt::NoButton);
        QApplication::processEvents();
    };
    // Three passes over the event queue let deferred layout and resize work finish before any
    // height is read.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    int dragged = 0;  // the pane's height after the drag
    {
        app::Program program(simulating(std::nullopt), dir.str());
        ASSERT_TRUE(program.start());
        ui::QtHost& host = program.host();
        const auto [label, pane, list] = parts(host, program.shell().mainWindow());
        ASSERT_TRUE(label && pane && list);
        EXPECT_FALSE(pane->isVisible());
        EXPECT_EQ(label->text(), "Log ▸");
        QApplication::processEvents();
        // The area's height while the pane is closed, used to show that opening the pane takes
        // room from it.
        const int areaClosed = host.mdiArea()->height();

        QTest::mouseClick(label, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(pane->isVisible());
        EXPECT_EQ(label->text(), "Log ▾");
        // under the child-window area, which gives it room
        EXPECT_GT(pane->mapTo(host.widget(program.shell().mainWindow()), QPoint(0, 0)).y(),
                  host.mdiArea()->geometry().bottom());
        EXPECT_LT(host.mdiArea()->height(), areaClosed);

        // An entry added to the session's event log appears in the list at once: some prefix, two
        // spaces, then the text.
        program.session().eventLog().add("Dosimeter 12345 (KEL-22/32) read");
        ASSERT_EQ(list->count(), 1);
        EXPECT_TRUE(list->item(0)->text().endsWith("  Dosimeter 12345 (KEL-22/32) read"));

        // a default height within the bounds, then the operator makes the pane taller
        QWidget* frame = host.widget(program.shell().mainWindow());
        settle();
        EXPECT_LE(pane->height(), frame->height() / 2);
        EXPECT_GE(list->height(), 5 * list->fontMetrics().height());
        // No height is stored until the operator drags. The default height is computed, not saved.
        EXPECT_EQ(host.preference(shell::MainWindow::kLogHeightPreference), "");
        const int before = pane->height();
        drag(frame->findChild<QSplitter*>("mainSplitter"), -40);
        dragged = pane->height();
        // A drag of -40 pixels moves the edge up, so the pane grows by exactly 40, and the new
        // height is stored as a preference.
        EXPECT_EQ(dragged, before + 40);
        EXPECT_NE(host.preference(shell::MainWindow::kLogHeightPreference), "");
        frame->findChild<QAction*>("mnuExit")->trigger();
    }
    {
        app::Program program(simulating(std::nullopt), dir.str());
        ASSERT_TRUE(program.start());
        const auto [label, pane, list] = parts(program.host(), program.shell().mainWindow());
        ASSERT_TRUE(label && pane && list);
        EXPECT_TRUE(pane->isVisible());
        EXPECT_EQ(list->count(), 0);  // a new run, a new log
        settle();
        // The stored height goes to twips and back to pixels, so a rounding of one pixel is
        // allowed.
        EXPECT_NEAR(pane->height(), dragged, 1);  // kept in twips
        program.host()
            .widget(program.shell().mainWindow())
            ->findChild<QAction*>("mnuExit")
            ->trigger();
    }
    // stored heights out of bounds: one twip, and more than any screen has
    for (const char* stored : {"1", "28000"}) {
        SCOPED_TRACE(stored);
        {
            // Writes the user-scope settings directly, with the pane open and an out-of-range
            // height. The inner scope ends the QSettings object, so its values are written before
            // the Program starts and reads them.
            QSettings user(QSettings::NativeFormat, QSettings::UserScope, "tkv3-80", "tkv3-80");
            user.setValue(shell::MainWindow::kLogPanePreference, "open");
            user.setValue(shell::MainWindow::kLogHeightPreference, stored);
        }
        app::Program program(simulating(std::nullopt), dir.str());
        ASSERT_TRUE(program.start());
        const auto [label, pane, list] = parts(program.host(), program.shell().mainWindow());
        ASSERT_TRUE(label && pane && list);
        QWidget* frame = program.host().widget(program.shell().mainWindow());
        settle();
        EXPECT_TRUE(pane->isVisible());
        // Both stored values come back within the bounds: at most half the frame, and at least
        // five lines of list.
        EXPECT_LE(pane->height(), frame->height() / 2);
        EXPECT_GE(list->height(), 5 * list->fontMetrics().height());
        // closed again for the tests that follow
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_FALSE(pane->isVisible());
        program.host()
            .widget(program.shell().mainWindow())
            ->findChild<QAction*>("mnuExit")
            ->trigger();
    }
    // Removes the stored height so later tests start from the default. The INI file in the working
    // folder was left untouched throughout.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "tkv3-80", "tkv3-80")
        .remove(shell::MainWindow::kLogHeightPreference);
    EXPECT_EQ(dir.read("TKV3_80.INI"), kSettings);
}

// The KEL-20 inserted with panel button 5 gives FamilyFlag 0 and opens the KEL-20 window. The
// window shows the serial 2002, R units and a visible dose alarm of 0.25, and the quick
// configuration file exists by then.
TEST_F(ProgramTest, InsertDosimeterOpensTheKel20WindowForAKel20) {
    dir.write("TKV3_80.INI", kSettings);
    app::Program program(simulating(std::nullopt), dir.str());
    ASSERT_TRUE(program.start());
    ui::QtHost& host = program.host();
    core::Window& insert = program.shell().insertWindow();
    ASSERT_TRUE(waitFor(host, [&] {
        auto* sub = qobject_cast<QMdiSubWindow*>(host.widget(insert));
        return sub && sub->isVisible();
    }));
    // a KEL-20 with a custom dose alarm in R units
    QTest::mouseClick(host.widget(*program.panel())->findChild<QPushButton*>("cmdInsert_5"),
                      Qt::LeftButton);
    ASSERT_TRUE(waitFor(host, [&] { return !insert.loaded(); }));
    EXPECT_EQ(program.state().FamilyFlag, 0);
    core::Window& config = program.config20();
    ASSERT_TRUE(waitFor(
        host, [&] { return program.state().DosimeterPresent && !host.busy(); }, 10.0));
    EXPECT_EQ(host.mdiArea()->activeSubWindow(), host.widget(config));
    QWidget* w = host.widget(config);
    EXPECT_EQ(w->findChild<QLineEdit*>("txtSerial")->text(), "2002");
    EXPECT_TRUE(w->findChild<QRadioButton*>("optR")->isChecked());
    EXPECT_TRUE(w->findChild<QRadioButton*>("Option8")->isChecked());
    EXPECT_EQ(w->findChild<QLineEdit*>("txtDoseAlarm")->text(), "0.25");
    EXPECT_TRUE(w->findChild<QLineEdit*>("txtDoseAlarm")->isVisible());
    ASSERT_TRUE(fs::exists(fs::path(dir.str()) / "TKV3_80.STG"));
}

// With no INI file, start() first shows an '** ERROR **' box, which is confirmed, and then the
// settings dialog, whose Cancel is disabled. After saving, start() returns false, with exactly
// those two dialogs handled. The saved file holds COM3, so the 'x' typed after '3' is not kept,
// and the certificate line is empty.
TEST_F(ProgramTest, TheFirstRunOnlyAsksForTheSettingsAndSavesThem) {
    Operator op([](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            EXPECT_EQ(box->windowTitle(), "** ERROR **");
            box->button(QMessageBox::Ok)->click();
            return true;
        }
        if (w->objectName() != "frmSettings")
            return false;
        auto* cancel = w->findChild<QPushButton*>("cmdCancel");
        EXPECT_FALSE(cancel->isEnabled());
        QTest::keyClicks(w->findChild<QLineEdit*>("txtCOMPort"), "3x");
        QTest::keyClicks(w->findChild<QLineEdit*>("txtPrinterName"), "File:out.txt");
        QTest::mouseClick(w->findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
        return true;
    });
    app::Program program(simulating(std::nullopt), dir.str());
    EXPECT_FALSE(program.start());
    EXPECT_EQ(op.handled, 2);
    EXPECT_EQ(dir.read("TKV3_80.INI"), "COM3\r\nFile:out.txt\r\n\r\n");
}

// What of the certificate frame the settings dialog shows: its top lies inside the part of the
// dialog that is shown.
bool certificateShown(QWidget* dialog) {
    // The frame counts as shown only if it is not hidden and its last row, mapped into the clip
    // widget's coordinates, lies above the clip's bottom edge.
    auto* frame = dialog->findChild<QGroupBox*>("Frame2");
    auto* clip = dialog->findChild<QWidget*>("clip");
    if (!frame || !clip || frame->isHidden())
        return false;
    return frame->mapTo(clip, QPoint(0, frame->height() - 1)).y() < clip->height();
}

TEST_F(ProgramTest, TheSettingsDialogShowsTheCertificateFileOnlyInFactoryMode) {
    dir.write("TKV3_80.INI", kSettings);
    // The same INI is opened once without and once with the TOLMA shell word. The certificate
    // field holds the INI value both times; only whether its frame is shown changes.
    for (const bool factory : {false, true}) {
        app::Program program(simulating(std::nullopt, factory ? std::vector<std::string>{"TOLMA"}
                                                              : std::vector<std::string>{}),
                             dir.str());
        ASSERT_TRUE(program.start());
        std::optional<bool> shown;
        Operator op([&](QWidget* w) {
            if (w->objectName() != "frmSettings")
                return false;
            shown = certificateShown(w);
            EXPECT_EQ(w->findChild<QLineEdit*>("txtCalCertFile")->text(), "certificates.txt");
            QTest::mouseClick(w->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
            return true;
        });
        // openSettings returns after the modal dialog has closed, so `shown` has been set by then.
        program.shell().openSettings();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(*shown, factory);
    }
}

// With SECRET stored, the check dialog masks what is typed, turns it to upper case and stops at
// ten characters. Any message box is confirmed. Typing 'secret' and Return makes checkPassword()
// return true.
TEST_F(ProgramTest, ThePasswordDialogsTakeUpperCaseStarsAndTenCharacters) {
    dir.write("TKV3_80.INI", kSettings);
    dir.write("TKV3_80P.INI", "SECRET\r\n");
    app::Program program(simulating(std::nullopt), dir.str());
    ASSERT_TRUE(program.start());
    Operator op([](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            box->button(QMessageBox::Ok)->click();
            return true;
        }
        if (w->objectName() != "frmCheckPassword")
            return false;
        auto* edit = w->findChild<QLineEdit*>("txtCheckPassword");
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        QTest::keyClicks(edit, "secret12345");
        EXPECT_EQ(edit->text(), "SECRET1234");  // upper case as typed, the 11th refused
        edit->clear();
        QTest::keyClicks(edit, "secret");
        QTest::keyClick(edit, Qt::Key_Return);
        return true;
    });
    EXPECT_TRUE(program.shell().checkPassword());
}

// With no password file the current password is NONE. The dialog fills it in itself and moves on
// to the new password, which is asked for twice, the label turning to 'Verify Password:'. The
// result is stored in upper case in both the file and the shared state.
TEST_F(ProgramTest, ChangingThePasswordWithNoneSetGoesStraightToTheNewOne) {
    dir.write("TKV3_80.INI", kSettings);
    app::Program program(simulating(std::nullopt), dir.str());
    ASSERT_TRUE(program.start());
    Operator op([](QWidget* w) {
        if (w->objectName() != "frmpassword")
            return false;
        auto* current = w->findChild<QLineEdit*>("txtPassword");
        auto* fresh = w->findChild<QLineEdit*>("txtNew");
        // The box for the current password took "NONE" in clear and passed the focus on.
        EXPECT_EQ(current->text(), "NONE");
        EXPECT_EQ(current->echoMode(), QLineEdit::Normal);
        EXPECT_TRUE(fresh->isVisible());
        EXPECT_TRUE(fresh->hasFocus());
        QTest::keyClicks(fresh, "abc");
        QTest::keyClick(fresh, Qt::Key_Return);
        EXPECT_EQ(w->findChild<QLabel*>("lblNew")->text(), "Verify Password:");
        QTest::keyClicks(fresh, "abc");
        QTest::keyClick(fresh, Qt::Key_Return);
        return true;
    });
    program.shell().openChangePassword();
    EXPECT_EQ(op.handled, 1);
    EXPECT_EQ(dir.read("TKV3_80P.INI"), "ABC\r\n");
    EXPECT_EQ(program.state().Password, "ABC");
}

// The panel is a window of its own with no parent, so a window-modal dialog on the frame leaves it
// usable.
TEST_F(ProgramTest, AModalDialogBlocksTheFrameButNotTheSimulatorPanel) {
    dir.write("TKV3_80.INI", kSettings);
    app::Program program(simulating(sim::Family::Kel2030), dir.str());
    ASSERT_TRUE(program.start());
    ui::QtHost& host = program.host();
    ASSERT_TRUE(waitFor(
        host, [&] { return program.state().DosimeterPresent && !host.busy(); }, 10.0));
    QWidget* frame = host.widget(program.shell().mainWindow());
    QWidget* panel = host.widget(*program.panel());

    // While the about box is shown modally, the operator takes the dosimeter out on the panel
    // (as during a calibration, whose message waits for exactly that), then closes the box.
    bool checked = false;
    // The single shot runs inside the about box's nested loop. It removes the dosimeter through
    // the panel, checks that the reader holds none, then unloads the box, which lets click() below
    // return.
    QTimer::singleShot(200, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->windowModality(), Qt::WindowModal);
        EXPECT_EQ(modal->parentWidget(), frame);
        EXPECT_EQ(panel->window()->parentWidget(), nullptr);  // a window of its own
        auto* remove = panel->findChild<QPushButton*>("cmdRemove");
        ASSERT_NE(remove, nullptr);
        remove->click();
        EXPECT_FALSE(program.reader()->dosimeter().has_value());
        checked = true;
        program.shell().aboutWindow().unload();
    });
    // click() stays in the modal about box until the timer above unloads it, so `checked` is
    // already set when it returns.
    program.shell().mainWindow().mnuAbout.click();
    EXPECT_TRUE(checked);
}

// Calibration in factory mode through the real windows: the operator gives the field value, the
// message waits while the dosimeter is in the field, the simulator panel takes it out (the
// message closes itself), puts it back, and the window shows the new coefficient.
TEST_F(ProgramTest, CalibrationEndToEndOnTheSimulator) {
    dir.write("TKV3_80.INI", kSettings);
    // The TOLMA shell word gives factory mode, which the test asserts before going on.
    app::Program program(simulating(sim::Family::Kel2030, {"TOLMA"}), dir.str());
    ASSERT_TRUE(program.start());
    ui::QtHost& host = program.host();
    ASSERT_TRUE(program.state().factoryMode());
    ASSERT_TRUE(waitFor(
        host, [&] { return program.state().DosimeterPresent && !host.busy(); }, 10.0));
    QWidget* config = host.widget(program.config22());
    auto* coefficient = config->findChild<QLineEdit*>("txtFieldValue");
    ASSERT_NE(coefficient, nullptr);
    const QString before = coefficient->text();
    QWidget* panel = host.widget(*program.panel());

    std::vector<std::string> seen;
    // A name is added to `seen` only when it differs from the last one, because the timer meets
    // the same dialog on many ticks.
    Operator op([&](QWidget* modal) {
        const std::string name = modal->objectName().toStdString();
        if (seen.empty() || seen.back() != name)
            seen.push_back(name);
        if (name == "frmCalibrate") {
            auto* field = modal->findChild<QLineEdit*>("txtFieldValue");
            field->selectAll();
            QTest::keyClicks(field, "20000");
            QTest::mouseClick(modal->findChild<QPushButton*>("cmdCalibrate"), Qt::LeftButton);
            return true;
        }
        // The message is acted on only while the reader still holds a dosimeter. Once it is
        // removed the message closes itself, and later ticks return false.
        if (name == "frmCalibMsg" && program.reader()->dosimeter()) {
            QTest::mouseClick(panel->findChild<QPushButton*>("cmdRemove"), Qt::LeftButton);
            return true;
        }
        return false;
    });
    QTest::mouseClick(config->findChild<QPushButton*>("cmdCalibrate"), Qt::LeftButton);
    // No modal window left means the calibration's dialogs are over.
    ASSERT_TRUE(waitFor(
        host, [&] { return !QApplication::activeModalWidget(); }, 10.0));
    EXPECT_EQ(seen, (std::vector<std::string>{"frmCalibrate", "frmCalibMsg"}));
    EXPECT_FALSE(program.state().DosimeterPresent);

    QTest::mouseClick(panel->findChild<QPushButton*>("cmdReinsert"), Qt::LeftButton);
    // Reinserting makes the window read the dosimeter again, which brings the new calibration into
    // its field.
    ASSERT_TRUE(waitFor(
        host, [&] { return program.state().DosimeterPresent && !host.busy(); }, 10.0));
    // The field value 20000 typed above is stored in the dosimeter as 200000. The window shows 'S'
    // followed by the coefficient the simulator computes for that stored value.
    EXPECT_EQ(program.reader()->dosimeter()->calibrationValue, 200000U);
    EXPECT_NE(coefficient->text(), before);
    EXPECT_EQ(coefficient->text().toStdString(),
              "S" + std::to_string(
                        sim::CalibrationCoefficient(*program.reader()->dosimeter(), 'S', 200000)));
}

}  // namespace
