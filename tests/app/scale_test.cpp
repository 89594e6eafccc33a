// The windows at the display scale the test runs under (QT_SCALE_FACTOR, set per test in CMake
// on a 1280x1024 screen): nothing overlaps, no caption is cut, and a window larger than its room
// is made to fit it and scrolls to every control.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "app/program.h"
#include "shell/main_window.h"
#include "ui/window_view.h"

namespace fs = std::filesystem;

namespace {

struct Shown {
    std::string name;
    QWidget* widget;
};

// The visible widgets of the window's controls.
std::vector<Shown> shownControls(const core::Window& w, const ui::WindowView& view) {
    std::vector<Shown> out;
    for (const core::Control* c : w.controls()) {
        QWidget* widget = view.widget(c->name());
        if (widget && widget->isVisible())
            out.push_back({c->name(), widget});
    }
    return out;
}

// The scrolling content a widget is part of, or the window for one outside it (the notices).
QWidget* regionOf(QWidget* w, QWidget* top) {
    for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(p))
            return scroll->widget();
    }
    return top;
}

// No two controls overlap (a frame holds its own), and every caption has the room it needs.
void expectLaidOut(const core::Window& w, const ui::WindowView& view) {
    const std::vector<Shown> shown = shownControls(w, view);
    QWidget* top = view.topLevel();
    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown& a = shown[i];
        QWidget* region = regionOf(a.widget, top);
        const QRect ra(a.widget->mapTo(region, QPoint(0, 0)), a.widget->size());
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& b = shown[j];
            if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget) ||
                regionOf(b.widget, top) != region)
                continue;
            const QRect rb(b.widget->mapTo(region, QPoint(0, 0)), b.widget->size());
            EXPECT_FALSE(ra.intersects(rb)) << w.name() << ": " << a.name << " overlaps " << b.name;
        }
        if (qobject_cast<QLabel*>(a.widget) || qobject_cast<QAbstractButton*>(a.widget)) {
            const QSize need = a.widget->minimumSizeHint();
            EXPECT_GE(a.widget->width(), need.width()) << w.name() << ": " << a.name << " is cut";
            EXPECT_GE(a.widget->height(), need.height()) << w.name() << ": " << a.name << " is cut";
        }
    }
}

class ScaleTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tkv-scale-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "TKV3_80.INI", std::ios::binary)
            << "COM1\r\nFile:report.txt\r\ncertificates.txt\r\n";
        std::cout << "scale " << qgetenv("QT_SCALE_FACTOR").toStdString() << ", screen "
                  << QGuiApplication::primaryScreen()->availableGeometry().width() << "x"
                  << QGuiApplication::primaryScreen()->availableGeometry().height()
                  << " logical pixels\n";
    }
    void TearDown() override {
        fs::remove_all(dir_);
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    fs::path dir_;
};

TEST_F(ScaleTest, EveryDialogFitsTheScreenWithoutOverlapsOrCutCaptions) {
    app::Options o;
    o.simulate = true;
    o.shellArgs = {"TOLMA", "Y"};  // factory mode: the settings dialog at its largest
    app::Program program(o, dir_.string());
    ASSERT_TRUE(program.start());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    std::vector<core::Window*> windows = program.shell().windows();
    windows.push_back(program.panel());
    for (core::Window* w : windows) {
        if (w->kind() != core::WindowKind::Dialog)
            continue;
        ui::WindowView view(*w, ui::findLayout(w->name()), nullptr);
        view.show();
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(view.topLevel()->frameGeometry())) << w->name();
        expectLaidOut(*w, view);
    }
}

// A configuration window shown in the main window with a dosimeter read: the main window fits
// the screen, the window fits the main window's area, and every control can be scrolled to.
void ExpectFitsAndScrolls(app::Program& program, core::Window& w) {
    ui::QtHost& host = program.host();
    host.processEvents(0.2);  // the layout follows the texts just read

    QWidget* frame = host.widget(program.shell().mainWindow());
    const QRect fg = frame->frameGeometry();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(fg))
        << fg.x() << "," << fg.y() << " " << fg.width() << "x" << fg.height();
    QMdiArea* area = host.mdiArea();
    QWidget* sub = host.widget(w);
    EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()))
        << sub->width() << "x" << sub->height() << " in " << area->viewport()->width() << "x"
        << area->viewport()->height();
    const ui::WindowView& view = *host.view(w);
    expectLaidOut(w, view);

    auto* scroll = sub->findChild<QScrollArea*>("scroll");
    ASSERT_NE(scroll, nullptr);
    for (const Shown& s : shownControls(w, view)) {
        if (!scroll->widget()->isAncestorOf(s.widget)) {
            // the notices under the content: always in view
            const QRect r(s.widget->mapTo(sub, QPoint(0, 0)), s.widget->size());
            EXPECT_TRUE(sub->rect().contains(r)) << s.name << " is outside the window";
            continue;
        }
        // the whole control (a text box alone would bring only its cursor into view)
        const QRect c(s.widget->mapTo(scroll->widget(), QPoint(0, 0)), s.widget->size());
        scroll->ensureVisible(c.center().x(), c.center().y(), c.width() / 2 + 1,
                              c.height() / 2 + 1);
        const QRect r(s.widget->mapTo(scroll->viewport(), QPoint(0, 0)), s.widget->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(r)) << s.name << " cannot be scrolled to";
    }
    // What the window is doing and whose values it shows stay in view wherever it is scrolled.
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const QRect seen(scroll->viewport()->mapTo(sub, QPoint(0, 0)), scroll->viewport()->size());
    for (const char* name : {"lblValues", "lblProgress"}) {
        QWidget* notice = view.widget(name);
        if (!notice || !notice->isVisible())
            continue;
        const QRect r(notice->mapTo(sub, QPoint(0, 0)), notice->size());
        EXPECT_TRUE(sub->rect().contains(r)) << name << " is outside the window";
        if (scroll->isAncestorOf(notice)) {
            EXPECT_TRUE(seen.contains(r)) << name << " is scrolled out of view";
        }
    }
}

// Runs the program's events until the dosimeter in the reader has been read into `w`.
bool WaitUntilRead(app::Program& program, const core::CommandButton& read) {
    ui::QtHost& host = program.host();
    const double end = host.now() + 15;
    while (!(program.state().DosimeterPresent && read.enabled()) && host.now() < end)
        host.processEvents(0.05);
    return program.state().DosimeterPresent;
}

TEST_F(ScaleTest, TheKel2030WindowFitsTheMainWindowAndScrollsToEveryControl) {
    app::Options o;
    o.simulate = true;
    o.simulatedFamily = sim::Family::Kel2232;  // System mode: both dose alarms shown
    o.shellArgs = {"TOLMA", "Y"};              // factory mode: every button shown
    app::Program program(o, dir_.string());
    ASSERT_TRUE(program.start());
    auto& w = program.config22();
    ASSERT_TRUE(WaitUntilRead(program, w.ReadKEL));
    // the reader emptied: the values shown are marked as old, a line more under the content
    program.reader()->remove();
    ui::QtHost& host = program.host();
    const double end = host.now() + 5;
    while (program.state().DosimeterPresent && host.now() < end)
        host.processEvents(0.05);
    ASSERT_TRUE(host.view(w)->widget("lblValues")->isVisible());
    ExpectFitsAndScrolls(program, w);
}

TEST_F(ScaleTest, TheKel20WindowFitsTheMainWindowAndScrollsToEveryControl) {
    app::Options o;
    o.simulate = true;
    o.simulatedFamily = sim::Family::Kel20;
    o.shellArgs = {"TOLMA", "Y"};  // factory mode: every button shown
    app::Program program(o, dir_.string());
    ASSERT_TRUE(program.start());
    auto& w = program.config20();
    ASSERT_TRUE(WaitUntilRead(program, w.ReadKEL));
    // both custom boxes and the error legend shown: the window at its largest
    w.Option8.userClick();
    w.Option16.userClick();
    w.Label9.click();
    ExpectFitsAndScrolls(program, w);
}

}  // namespace
