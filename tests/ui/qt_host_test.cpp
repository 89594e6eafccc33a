/*
 * Tests ui::QtHost against a running Qt event loop: timed waits that sleep rather than spin,
 * timers that can stop themselves, repaints that run no timer, message boxes built from core
 * requests with the pressed button mapped back to a core::Answer, the busy cursor, and the views
 * that core::Window objects get in the main window's MDI area. Each test makes its own host over
 * the single QApplication of the test run. Events left queued by earlier tests carry over, so the
 * timing tests drain them before measuring.
 */
#include "ui/qt_host.h"

#include <gtest/gtest.h>

#include <ctime>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "core/controls.h"
#include "core/window.h"
#include "ui/window_view.h"

namespace {

// Process CPU time in seconds; set against host.now() it tells a wait that slept from one that
// spun.
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

TEST(QtHost, AWaitForEventsSleepsUntilItsLimitWithoutSpinning) {
    ui::QtHost host;
    host.processEvents(0);  // what earlier tests left behind
    // The way the reader link waits: until the time is up, with the rest as the limit.
    const double t0 = host.now();
    const double c0 = cpuSeconds();
    int calls = 0;
    // With a working wait the first call returns after about 0.3 s and the loop ends at calls ==
    // 1; a wait that returned at once would loop many times and use CPU.
    for (double waited = 0; waited < 0.3; waited = host.now() - t0) {
        host.processEvents(0.3 - waited);
        ++calls;
    }
    EXPECT_LT(host.now() - t0, 1.0);
    EXPECT_LT(calls, 10);
    // Under 0.05 s of CPU for a 0.3 s wall-clock wait shows the thread was asleep.
    EXPECT_LT(cpuSeconds() - c0, 0.05);
}

TEST(QtHost, AWaitEndsWhenAnEventArrivesAndRunsIt) {
    ui::QtHost host;
    bool ran = false;
    // The 50 ms single-shot is the event that should end the wait; the 2 s limit only bounds the
    // test.
    QTimer::singleShot(50, [&] { ran = true; });
    const double t0 = host.now();
    while (!ran && host.now() - t0 < 2.0)
        host.processEvents(2.0);
    EXPECT_TRUE(ran);
    // Under one second proves the wait woke on the event rather than running out its 2 s limit.
    EXPECT_LT(host.now() - t0, 1.0);
}

TEST(QtHost, ProcessEventsWithoutAWaitRunsPendingWorkAndReturns) {
    ui::QtHost host;
    bool ran = false;
    // A zero delay queues the work before the call, so even a zero wait must run it.
    QTimer::singleShot(0, [&] { ran = true; });
    host.processEvents(0);
    EXPECT_TRUE(ran);
}

TEST(QtHost, TimersTickUntilStoppedAndMayStopThemselves) {
    ui::QtHost host;
    int ticks = 0;
    // The callback captures id by reference and first reads it at the first tick, after startTimer
    // has returned and stored it.
    core::TimerId id = 0;
    // At a 10 ms period over 0.3 s the timer would tick about thirty times, so exactly 3 ticks
    // shows that a stop from inside its own callback holds.
    id = host.startTimer(10, [&] {
        if (++ticks == 3)
            host.stopTimer(id);
    });
    EXPECT_EQ(host.runningTimers(), 1);
    const double t0 = host.now();
    while (host.now() - t0 < 0.3)
        host.processEvents(0.05);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(host.runningTimers(), 0);
}

// While a read waits, windows repaint but timers miss their ticks.
TEST(QtHost, UpdatingWindowsPaintsButRunsNoTimer) {
    struct Counted : QWidget {
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    } widget;
    widget.resize(50, 50);
    widget.show();
    ui::QtHost host;
    // Clears paints and events that are already pending, so paintsBefore counts only the update
    // below.
    host.processEvents(0);
    int ticks = 0;
    // The 20 ms sleep below makes this 1 ms timer due before updateWindows is called.
    host.startTimer(1, [&] { ++ticks; });
    const int paintsBefore = widget.paints;
    widget.update();
    const std::timespec pause{0, 20'000'000};
    nanosleep(&pause, nullptr);  // the timer falls due
    // This must deliver the pending paint but leave the due timer alone; the later processEvents
    // then runs it.
    host.updateWindows();
    EXPECT_GT(widget.paints, paintsBefore);
    EXPECT_EQ(ticks, 0);
    host.processEvents(0.05);
    EXPECT_GT(ticks, 0);
}

// Answers the next message box by pressing `button`, and records what it showed.
struct BoxSeen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// The zero-delay single-shot fires from inside the box's own modal loop, reads the active modal
// widget as a QMessageBox, records what it shows, then clicks the given button or, for NoButton,
// closes the box. ASSERT_NE here leaves only the lambda.
void pressLater(QMessageBox::StandardButton button, BoxSeen& seen) {
    QTimer::singleShot(0, [button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        if (button == QMessageBox::NoButton) {
            box->close();
        } else {
            box->button(button)->click();
        }
    });
}

// Each case asks for a core::Buttons set, checks the standard buttons the box shows, presses one,
// and checks the core::Answer returned; the "\r" in the request's text shows as "\n" in the box.
TEST(QtHost, MessageBoxesShowTextTitleIconAndButtonsAndMapTheAnswer) {
    ui::QtHost host;
    using B = QMessageBox;
    // One row: the buttons requested, the button pressed, the answer expected, and the buttons the
    // box must show.
    struct Case {
        core::Buttons buttons;
        B::StandardButton press;
        core::Answer answer;
        B::StandardButtons shown;
    };
    const Case cases[] = {
        {core::Buttons::Ok, B::Ok, core::Answer::Ok, B::Ok},
        {core::Buttons::OkCancel, B::Cancel, core::Answer::Cancel, B::Ok | B::Cancel},
        {core::Buttons::YesNo, B::No, core::Answer::No, B::Yes | B::No},
        {core::Buttons::YesNoCancel, B::Yes, core::Answer::Yes, B::Yes | B::No | B::Cancel},
        {core::Buttons::RetryCancel, B::Retry, core::Answer::Retry, B::Retry | B::Cancel},
        {core::Buttons::AbortRetryIgnore, B::Ignore, core::Answer::Ignore,
         B::Abort | B::Retry | B::Ignore},
        // Closing the box answers its cancel button.
        {core::Buttons::OkCancel, B::NoButton, core::Answer::Cancel, B::Ok | B::Cancel},
    };
    for (const Case& c : cases) {
        BoxSeen seen;
        pressLater(c.press, seen);
        const core::Answer a = host.message(
            {"Settings File TKV3_80.INI not found.\rEnter Settings, Save and restart program.",
             "** ERROR **", core::Icon::Critical, c.buttons});
        EXPECT_EQ(a, c.answer);
        EXPECT_EQ(seen.title, "** ERROR **");
        EXPECT_EQ(
            seen.text,
            "Settings File TKV3_80.INI not found.\nEnter Settings, Save and restart program.");
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_EQ(seen.buttons, c.shown);
    }
}

// A Yes/No question defaults to No, so Return answers No; the flag is read inside the box's loop,
// while the box exists.
TEST(QtHost, EnterInAYesNoQuestionAnswersNo) {
    ui::QtHost host;
    bool noIsDefault = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(host.message({"Reset Dose ?", "Confirm", core::Icon::None, core::Buttons::YesNo}),
              core::Answer::No);
    EXPECT_TRUE(noIsDefault);
}

// The message's fifth value picks the default button by position: with OkCancel, 1 makes Return
// answer Ok and 2 makes it answer Cancel. A new single-shot is queued each round because each
// fires once.
TEST(QtHost, EnterPressesTheDefaultButtonAMessageNames) {
    ui::QtHost host;
    for (const auto& [defaultButton, answer] :
         {std::pair{1, core::Answer::Ok}, std::pair{2, core::Answer::Cancel}}) {
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(host.message({"Print the report ?", "Confirm", core::Icon::Question,
                                core::Buttons::OkCancel, defaultButton}),
                  answer);
    }
}

// Qt stacks override cursors, so the host must not push a second wait cursor for a second true;
// one false clears it, and a second false is harmless.
TEST(QtHost, TheHourglassIsAStateNotACount) {
    ui::QtHost host;
    host.setBusyCursor(true);
    host.setBusyCursor(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    host.setBusyCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    host.setBusyCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// While the box is up there is no override cursor; after it returns the wait cursor is back. The
// final call leaves no cursor for later tests.
TEST(QtHost, TheHourglassLeavesMessageBoxesAndComesBack) {
    ui::QtHost host;
    host.setBusyCursor(true);
    bool normalDuringBox = false;
    QTimer::singleShot(0, [&] {
        normalDuringBox = QApplication::overrideCursor() == nullptr;
        QApplication::activeModalWidget()->close();
    });
    host.message({"COMMUNICATION ERROR !!", "ERROR", core::Icon::None, core::Buttons::Ok});
    EXPECT_TRUE(normalDuringBox);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    host.setBusyCursor(false);
}

// A main window with two status boxes and a File menu; mnuExit's last argument names its parent
// menu.
struct Frame : core::Window {
    explicit Frame(core::Host& h)
        : core::Window(h, "frmMain", "TKV-3/80 for Windows", core::WindowKind::Main) {}
    core::StatusBox picStatusbar1{*this, "picStatusbar1"};
    core::StatusBox picStatusbar2{*this, "picStatusbar2"};
    core::MenuItem mnuFile{*this, "mnuFile", "&File"};
    core::MenuItem mnuExit{*this, "mnuExit", "E&xit", "mnuFile"};
};

// The timer is switched off on load and on again at each activation, which is counted.
struct Child : core::Window {
    Child(core::Host& h, std::string name)
        : core::Window(h, std::move(name), "INSERT DOSIMETER", core::WindowKind::Child) {}
    core::Label Label1{*this, "Label1", "INSERT DOSIMETER"};
    core::CommandButton Command1{*this, "Command1", "Cancel"};
    core::Timer Timer1{*this, "Timer1", 500};
    int activations = 0;
    bool loadedWhenActivated = true;
    void onLoad() override { Timer1.setEnabled(false); }
    void onActivate() override {
        ++activations;
        Timer1.setEnabled(true);
    }
};

TEST(QtHost, TheMainWindowHoldsChildWindowsAndStatusBoxesAtTheBottom) {
    ui::QtHost host;
    Frame main(host);
    main.show();
    Child insert(host, "frmInsert");
    insert.load();
    EXPECT_EQ(insert.activations, 0);  // shown and activated once its load has run
    // Activation arrives through the event loop, not during load.
    QApplication::processEvents();
    EXPECT_EQ(insert.activations, 1);
    EXPECT_TRUE(insert.Timer1.running());

    // A child window's view is a QMdiSubWindow inside the host's MDI area.
    auto* sub = qobject_cast<QMdiSubWindow*>(host.widget(insert));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), host.mdiArea());
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->windowTitle(), "INSERT DOSIMETER");

    auto* status1 = host.widget(main)->findChild<QLabel*>("picStatusbar1");
    auto* status2 = host.widget(main)->findChild<QLabel*>("picStatusbar2");
    ASSERT_NE(status1, nullptr);
    ASSERT_NE(status2, nullptr);
    // The status label's top, in main-window coordinates, lies below the MDI area's bottom edge.
    EXPECT_GT(status1->mapTo(host.widget(main), QPoint(0, 0)).y(),
              host.mdiArea()->geometry().bottom());
    main.picStatusbar1.print("#R_A53");
    EXPECT_EQ(status1->text(), "#R_A53");

    // A second child takes the activation; going back to the first activates it again.
    Child other(host, "frmOther");
    other.load();
    QApplication::processEvents();
    EXPECT_EQ(other.activations, 1);
    // Activation through the MDI area reaches the model at once, without further event processing.
    host.mdiArea()->setActiveSubWindow(sub);
    EXPECT_EQ(insert.activations, 2);

    // The button's click runs the model's handler, which unloads the window; the timer stops with
    // it.
    insert.Command1.onClick = [&] { insert.unload(); };
    QTest::mouseClick(host.widget(insert)->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(insert.loaded());
    EXPECT_FALSE(insert.Timer1.running());
    // Unloads the rest so that no views are left to later tests.
    other.unload();
    main.unload();
}

// Closing the main window's widget unloads that window, calls onMainUnloaded and takes the child's
// sub-window with it; the test still unloads the child model itself.
TEST(QtHost, UnloadingTheMainWindowEndsTheProgram) {
    ui::QtHost host;
    bool ended = false;
    host.onMainUnloaded = [&] { ended = true; };
    Frame main(host);
    main.show();
    Child child(host, "frmInsert");
    child.load();
    QApplication::processEvents();
    host.widget(main)->close();  // the title bar's close button
    EXPECT_FALSE(main.loaded());
    EXPECT_TRUE(ended);
    EXPECT_EQ(host.widget(child), nullptr);  // its view went with the frame
    child.unload();
}

// A window of kind Hidden gets no widget when loaded.
TEST(QtHost, AHiddenWindowHasNoView) {
    ui::QtHost host;
    struct Comm : core::Window {
        explicit Comm(core::Host& h) : core::Window(h, "frmComm", "", core::WindowKind::Hidden) {}
    } comm(host);
    comm.load();
    EXPECT_EQ(host.widget(comm), nullptr);
    comm.unload();
}

}  // namespace
